#pragma once
// The small calculator window: keys on screen and on the keyboard, OK takes the shown value
// for the caller (a money or number field), "Отмена" leaves it.

#include "platform/ui/CalculatorEngine.h"

#include <QDialog>

class QLineEdit;

namespace melta::ui {

class Calculator : public QDialog {
    Q_OBJECT
public:
    explicit Calculator(QWidget* parent = nullptr, double start = 0);
    double value() const { return engine_.value(); }
    CalculatorEngine& engine() { return engine_; }

    // Shows the calculator modally; true with the value when closed with OK.
    static bool ask(double& value, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pressKey(QChar key);
    CalculatorEngine engine_;
    QLineEdit* display_ = nullptr;
};

}  // namespace melta::ui
