#pragma once
// "Выбор условий": the month range, the number of the one certificate and the date of state.
// "ОК" stores them in MELTA.INI (both months as shown, even when the first is hidden) and
// sets dDateSost; closing by the frame stores nothing.

#include <QDialog>

class QGroupBox;
class QLabel;
class QSpinBox;

namespace melta {

namespace ui {
class DateEdit;
}

class TFormPeriod : public QDialog {
    Q_OBJECT
public:
    explicit TFormPeriod(QWidget* parent = nullptr);

    void fillFromSettings();
    void showControls(bool startMonth, bool certificateNumber);
    void ButtonOKClick();

    QSpinBox* SpinEditMes1 = nullptr;
    QSpinBox* SpinEditMes2 = nullptr;
    QLabel* LabelMes1 = nullptr;  // the fixed "1" where SpinEditMes1 stands when hidden
    QSpinBox* SpinEditNSpr = nullptr;
    QGroupBox* GroupBoxNomSpr = nullptr;
    ui::DateEdit* DateEditSost = nullptr;
};

void PeriodBild(bool showStartMonth, bool showCertificateNumber);

}  // namespace melta
