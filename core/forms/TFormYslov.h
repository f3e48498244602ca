#pragma once
// "Условия подготовки отчета": the report conditions of the NDFL reports and the register:
// which persons ("Выбор лиц"), the months, the file number, the first certificate number and
// the date of state. Filled from MELTA.INI; "ОК" stores the answers there, sets CurFilSpis and
// dDateSost and builds the person filter; "Прекратить" stores nothing at all.

#include "core/forms/ConditionSources.h"

#include <QDialog>

class QGroupBox;
class QButtonGroup;
class QSpinBox;

namespace melta {

class PersonChoiceBox;
namespace ui {
class DateEdit;
class LookupCombo;
}  // namespace ui

class TFormYslov : public QDialog {
    Q_OBJECT
public:
    TFormYslov(const ConditionSources& sources, QWidget* parent = nullptr);

    // Fills the controls from [Main] and the globals, as YslovBild does.
    void fillFromSettings();
    void showGroups(bool period, bool fileNumber, bool certificateNumber);

    void ButtonOKClick();
    void RadioGroupFilSpisClick();

    int choice() const;
    void setChoice(int item);

    QButtonGroup* RadioGroupFilSpis = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBoxNomer = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QSpinBox* SpinEditMes1 = nullptr;
    QSpinBox* SpinEditMes2 = nullptr;
    QSpinBox* SpinEditNomer = nullptr;
    QSpinBox* SpinEditNSpr = nullptr;
    ui::DateEdit* DateEditSost = nullptr;
    ui::LookupCombo* RxDBLookComboSpis = nullptr;
    ui::LookupCombo* RxDBLooComShop = nullptr;

private:
    ConditionSources sources_;
    PersonChoiceBox* persons_ = nullptr;
};

// Shows the dialog with the three groups as asked; true when closed with "ОК".
bool YslovBild(bool showPeriod, bool showFileNumber, bool showCertificateNumber);

}  // namespace melta
