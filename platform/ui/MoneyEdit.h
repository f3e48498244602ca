#pragma once
// An amount field: digits with an optional sign and at most two decimals, "." as separator
// whatever the locale ("," typed is taken for "."). Shown in the tables' "#0.00" form.

#include "platform/text/Money.h"

#include <QLineEdit>

namespace melta::ui {

class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);

    Money value() const;  // 0 for an empty text
    void setValue(Money amount);
};

}  // namespace melta::ui
