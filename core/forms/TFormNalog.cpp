/*
 * Shows three tax amounts for a month with their sum and asks for a yes or no. The constructor
 * builds the whole dialog from its arguments, and nothing is stored here: the answer is the
 * dialog's result code, so the caller has to act on it.
 */
#include "core/forms/TFormNalog.h"

#include "core/Ml_Tool.h"
#include "platform/ui/HelpButton.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {
constexpr int kHelpContext = 16;
}

TFormNalog::TFormNalog(int month, Money onIncome, Money onDividends, Money onBenefit,
                       QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Исчисленный подоходный налог"));
    auto* group = new QGroupBox(QStringLiteral(" За ") + NameMes(month, 1));
    auto* form = new QFormLayout(group);
    form->addRow(new QLabel(QStringLiteral("Исчисленный налог")));
    form->addRow(QStringLiteral("На доход"), new QLabel(onIncome.toString(2)));
    form->addRow(QStringLiteral("На дивиденды"), new QLabel(onDividends.toString(2)));
    form->addRow(QStringLiteral("На выгоду"), new QLabel(onBenefit.toString(2)));
    // The amounts are added as Money and turned into text once, so 1300.00, 90.00 and 35.50 show
    // as 1425.50.
    labelTotal_ = new QLabel((onIncome + onDividends + onBenefit).toString(2));
    form->addRow(QStringLiteral("Всего"), labelTotal_);

    auto* ok = new QPushButton(QStringLiteral("Записать"));
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"));
    auto* help = ui::helpButton(kHelpContext);
    cancel->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TFormNalog::accept);
    connect(cancel, &QPushButton::clicked, this, &TFormNalog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("Записать исчисленный налог на доходы?")));
    layout->addLayout(buttons);
}

// Reads the label itself, so the result is exactly the total on screen, with two decimals.
QString TFormNalog::totalText() const {
    return labelTotal_->text();
}

}  // namespace melta
