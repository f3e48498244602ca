#pragma once
// "Карточка по ЕСН": the conditions of the ESN card of one person: the person (disabled once
// the user leaves the combo) and the taxation regime. OK stores [ESN] iTipKartESN and makes
// the person filter the current card, also stored as [Main] sFilSpis.

#include "core/forms/ConditionSources.h"

#include <QDialog>

class QButtonGroup;

namespace melta {

namespace ui {
class LookupCombo;
}

class TFormYsl_kESN : public QDialog {
    Q_OBJECT
public:
    explicit TFormYsl_kESN(const ConditionSources& sources, QWidget* parent = nullptr);

    void setRegime(int regime);
    int regime() const;
    void ButtonOKClick();

    ui::LookupCombo* RxDBLookComboSpis = nullptr;
    QButtonGroup* RadioGroupNalog = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ConditionSources sources_;
};

bool YslKESNBild();

}  // namespace melta
