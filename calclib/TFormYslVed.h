#pragma once
// "Условия подготовки отчета" of the pay statements: which persons, the months, the date of
// state, and all sums or those of one withholding kind of SPR_YDER.DBF. "ОК" stores
// iFilSpis, iStartMes, iLastMes, iDateSost, [Vedom] iFilVidNY, sShop, [Vedom] sVidNY and
// sNameNY, sets dDateSost and the person filter (CurFilSpis, sFilSpis); "Прекратить" stores
// nothing.

#include <QDialog>

class QButtonGroup;
class QSpinBox;

namespace melta {

class PersonChoiceBox;
namespace ui {
class DateEdit;
class LookupCombo;
class LookupSource;
}  // namespace ui

class TFormYslVed : public QDialog {
    Q_OBJECT
public:
    TFormYslVed(ui::LookupSource* persons, ui::LookupSource* shops, ui::LookupSource* kinds,
                QWidget* parent = nullptr);

    void fillFromSettings();
    void ButtonOKClick();
    void RadioGroupVidNYClick();

    PersonChoiceBox* Persons = nullptr;
    QSpinBox* SpinEditMes1 = nullptr;
    QSpinBox* SpinEditMes2 = nullptr;
    ui::DateEdit* DateEditSost = nullptr;
    QButtonGroup* RadioGroupVidNY = nullptr;
    ui::LookupCombo* RxDBLoComVidNY = nullptr;
};

}  // namespace melta
