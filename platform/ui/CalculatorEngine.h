#pragma once
// The arithmetic of the small calculator: keys pressed one by one ("0".."9", ".", "+", "-",
// "*", "/", "=", "C", "%", "±", backspace), a display text and a value, with "." as the
// decimal separator. Operators chain left to right as on a pocket calculator. Division by
// zero shows "Ошибка" until "C".

#include <QString>

namespace melta::ui {

class CalculatorEngine {
public:
    void press(QChar key);  // unknown keys are ignored
    void pressText(const QString& keys);
    void setValue(double value);
    double value() const;
    QString display() const { return display_; }
    bool hasError() const { return error_; }

private:
    void applyPending();
    void digit(QChar c);
    QString display_ = QStringLiteral("0");
    double accumulator_ = 0;
    QChar pending_;
    bool fresh_ = true;  // the next digit starts a new number
    bool error_ = false;
};

}  // namespace melta::ui
