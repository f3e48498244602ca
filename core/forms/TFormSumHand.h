#pragma once
// "Укажите сумму к выплате": the gross-up from the amount in hand. Shows the month's income,
// withholdings and tax, takes the amount the person is to receive, and on "Посмотреть"
// shows the figures with the salary that gives it. On "Записать" the caller appends the
// salary row of amountToWrite(); cancelling changes no table. The window rebuilds its
// income lists afterwards either way (the calculation adds to them).

#include "core/forms/SumHandCalc.h"

#include <QDialog>

class QLabel;

namespace melta {
namespace ui {
class MoneyEdit;
}

class TFormSumHand : public QDialog {
    Q_OBJECT
public:
    TFormSumHand(NdflSource& source, const TRecOneMesNDFL& record, int month, Money accruals,
                 Money withholdings, QWidget* parent = nullptr);

    ui::MoneyEdit* sumEdit() const { return editSum_; }
    QString incomeText() const;
    QString withholdingsText() const;
    QString taxText() const;
    // The salary to append after "Записать": 0 when there is nothing to write.
    Money amountToWrite() const { return written_; }

    void BitBtnRashClick();
    void BitBtnOKClick();

private:
    bool look();
    void showFigures();

    SumHandCalc calc_;
    Money written_;
    ui::MoneyEdit* editSum_ = nullptr;
    QLabel* labelDox_ = nullptr;
    QLabel* labelYder_ = nullptr;
    QLabel* labelNalog_ = nullptr;
};

}  // namespace melta
