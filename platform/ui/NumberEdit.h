#pragma once
// A number field with a fixed count of decimals (0 for whole numbers) and optional bounds.
// "." is the separator whatever the locale.

#include <QLineEdit>

namespace melta::ui {

class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr, int decimals = 0);

    void setDecimals(int decimals);
    int decimals() const { return decimals_; }
    void setAllowNegative(bool allow);

    double value() const;  // 0 for an empty text
    int intValue() const;
    void setValue(double number);

private:
    void updateValidator();
    int decimals_ = 0;
    bool negative_ = false;
};

}  // namespace melta::ui
