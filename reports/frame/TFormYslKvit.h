#pragma once
// The condition dialog of the payslip, "Условия подготовки отчета": the person choice
// (initially "Всех") and "Месяц отчета". "ОК" writes [Main] iFilSpis, iKvitMes, sShop and
// sFilSpis and sets CurFilSpis; "Прекратить" clears bYslovOk and writes nothing.

#include <QDialog>

class QSpinBox;

namespace melta {
class TDModOtch;
}

namespace melta::frame {

class PersonChoice;

class TFormYslKvit : public QDialog {
    Q_OBJECT
public:
    explicit TFormYslKvit(TDModOtch& module, QWidget* parent = nullptr);

    PersonChoice* RadioGroupFilSpis = nullptr;
    QSpinBox* SpinEditMes1 = nullptr;

    void ButtonOKClick();
    void ButtonCancelClick();
};

}  // namespace melta::frame
