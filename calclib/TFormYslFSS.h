#pragma once
// "Условия подготовки отчета" of the FSS-4 calculation: which persons, the last month of the
// period (3..12, from January), the date of state and whether the organisation pays only
// under the imputed or simplified regime. "ОК" stores iFilSpis, iLastMes, iDateSost,
// [FSS] iOnlyBmYp and sShop, sets dDateSost and the person filter (CurFilSpis, sFilSpis);
// "Прекратить" stores nothing.

#include <QDialog>

class QButtonGroup;
class QSpinBox;

namespace melta {

class PersonChoiceBox;
namespace ui {
class DateEdit;
class LookupSource;
}  // namespace ui

class TFormYslFSS : public QDialog {
    Q_OBJECT
public:
    TFormYslFSS(ui::LookupSource* persons, ui::LookupSource* shops, QWidget* parent = nullptr);

    void fillFromSettings();
    void ButtonOKClick();

    PersonChoiceBox* Persons = nullptr;
    QSpinBox* SpinEditMes2 = nullptr;
    ui::DateEdit* DateEditSost = nullptr;
    QButtonGroup* RadioGroupPlatESN = nullptr;
};

}  // namespace melta
