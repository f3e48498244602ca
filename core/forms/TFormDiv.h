#pragma once
// "Разделение одной записи на две.": the split of one income row's amount into two by the
// first part's percent. The dialog shows both parts as the percent changes and, on
// "Разделить", keeps the percent in [Main] iProcDivDox; the caller splits the row.

#include "core/forms/AmountRules.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;

namespace melta {

class TFormDiv : public QDialog {
    Q_OBJECT
public:
    explicit TFormDiv(Money summa, QWidget* parent = nullptr);

    double percent() const;
    DivSplit split() const;

    QDoubleSpinBox* percentEdit() const { return spinPercent_; }
    QString firstText() const;
    QString secondText() const;
    QString secondPercentText() const;

    void accept() override;

private:
    void recompute();

    Money summa_;
    QDoubleSpinBox* spinPercent_ = nullptr;
    QLabel* labelFirst_ = nullptr;
    QLabel* labelSecond_ = nullptr;
    QLabel* labelSecondPercent_ = nullptr;
};

}  // namespace melta
