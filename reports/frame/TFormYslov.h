#pragma once
// The condition dialog of the tax and pension forms and the per-person statements,
// "Условия подготовки отчета". Its groups are shown or hidden by the caller. "ОК" writes every
// choice to MELTA.INI [Main] (values of hidden groups too) and sets CurFilSpis and the date of
// state; "Прекратить" writes nothing. The caller fills the controls and opens SHOP and SPIS
// of the module for the two lookup boxes.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;

namespace melta {
class TDModOtch;
}
namespace melta::ui {
class DateEdit;
}

namespace melta::frame {

class PersonChoice;

class TFormYslov : public QDialog {
    Q_OBJECT
public:
    explicit TFormYslov(TDModOtch& module, QWidget* parent = nullptr);

    PersonChoice* RadioGroupFilSpis = nullptr;
    QGroupBox* GroupBoxNomer = nullptr;
    QSpinBox* SpinEditNomer = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QSpinBox* SpinEditNSpr = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QSpinBox* SpinEditMes1 = nullptr;
    QSpinBox* SpinEditMes2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    ui::DateEdit* DateEditSost = nullptr;
    QGroupBox* RadioGroupSort = nullptr;
    QRadioButton* SortAlphabet = nullptr;
    QRadioButton* SortIncome = nullptr;
    QGroupBox* GroupBoxRegr = nullptr;
    QCheckBox* CheckBoxRegr = nullptr;

    // Fills the controls from [Main] (and the date of state).
    void FillFromSettings();
    // "ОК": writes the choices and accepts.
    void ButtonOKClick();
};

}  // namespace melta::frame
