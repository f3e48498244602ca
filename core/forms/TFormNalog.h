#pragma once
// "Исчисленный подоходный налог": asks whether to write the tax computed for a month, shown
// by kind and in total. The caller writes it when the dialog is accepted ("Записать");
// "Прекратить" is the default and Esc.

#include "platform/text/Money.h"

#include <QDialog>

class QLabel;

namespace melta {

class TFormNalog : public QDialog {
    Q_OBJECT
public:
    TFormNalog(int month, Money onIncome, Money onDividends, Money onBenefit,
               QWidget* parent = nullptr);

    QString totalText() const;

private:
    QLabel* labelTotal_ = nullptr;
};

}  // namespace melta
