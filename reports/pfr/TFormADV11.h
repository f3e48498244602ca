#pragma once
// "Форма АДВ-11": the figures of the ADV-11 statement, kept in MELTA.INI [ADV11]. A row of a
// group shows its year and amounts while its box is set; the box of the next row shows only
// then. "Расчет" takes the charged amounts from the year's data, "Отчет" prints the
// statement; the values are written back whenever the form closes.

#include "reports/pfr/Adv11Figures.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace melta::ui {
class DateEdit;
class TMoneyEdit;
}  // namespace melta::ui

namespace melta {

class TFormADV11 : public QDialog {
    Q_OBJECT
public:
    explicit TFormADV11(QWidget* parent = nullptr);

    struct Row {
        QCheckBox* box = nullptr;
        QSpinBox* year = nullptr;
        ui::TMoneyEdit* str = nullptr;
        ui::TMoneyEdit* nak = nullptr;
    };

    QSpinBox* SpinEditKolPach = nullptr;
    QSpinBox* SpinEditChisLic = nullptr;
    ui::DateEdit* DateEditSost = nullptr;
    std::array<std::array<Row, 3>, 3> rows{};  // by Adv11Group
    QComboBox* ComboTarif = nullptr;
    ui::TMoneyEdit* EditNachStr = nullptr;
    ui::TMoneyEdit* EditNachNak = nullptr;

    // Every control from [ADV11], then the row rules.
    void LoadADV11();
    // Every key from the controls.
    void SaveADV11();
    Adv11Values values() const;
    void setValues(const Adv11Values& v);

    void Button2Click();   // "Расчет"
    void ButtonOKClick();  // "Отчет"

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rowToggled(int group, int row);
    void applyRules();
    bool loaded_ = false;
};

}  // namespace melta
