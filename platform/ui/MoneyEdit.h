#pragma once
// An amount field: digits with an optional sign and at most two decimals, "." as separator
// whatever the locale ("," typed is taken for "."). Shown in the tables' "#0.00" form. Its
// button (and F4) opens the small calculator on the amount; OK there puts the result in the
// field as if typed.

#include "platform/text/Money.h"

#include <QLineEdit>

namespace melta::ui {

class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);

    Money value() const;  // 0 for an empty text
    void setValue(Money amount);
    // Opens the calculator; true when its result was taken.
    bool openCalculator();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace melta::ui
