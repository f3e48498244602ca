/*
 * Passes a typed sum in hand to calc_ and shows the income, withholdings and tax that result. Both
 * action buttons go through look(), which runs the search and refreshes the window; the write
 * button also stores the amount in written_ and closes, but only if the sum was reached. The
 * tables are left to the caller, who reads that amount after the dialog is accepted.
 */
#include "core/forms/TFormSumHand.h"

#include "platform/ui/EnterNavigation.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {

// The blank at the end is part of the label text, so incomeText(), withholdingsText() and
// taxText() return it too.
QString shown(Money amount) {
    return amount.toString(2) + QLatin1Char(' ');
}

}  // namespace

TFormSumHand::TFormSumHand(NdflSource& source, const TRecOneMesNDFL& record, int month,
                           Money accruals, Money withholdings, QWidget* parent)
    : QDialog(parent), calc_(source, record, month, accruals, withholdings) {
    setWindowTitle(QStringLiteral("Укажите сумму к выплате"));
    labelDox_ = new QLabel;
    labelYder_ = new QLabel;
    labelNalog_ = new QLabel;
    editSum_ = new ui::MoneyEdit;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Доход"), labelDox_);
    form->addRow(QStringLiteral("Удержания"), labelYder_);
    form->addRow(QStringLiteral("НДФЛ исчис."), labelNalog_);
    form->addRow(QStringLiteral("Сумма на руки\r\nпредполагаемая"), editSum_);

    auto* rash = new QPushButton(QStringLiteral("Посмотреть"));
    auto* ok = new QPushButton(QStringLiteral("Записать"));
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"));
    connect(rash, &QPushButton::clicked, this, &TFormSumHand::BitBtnRashClick);
    connect(ok, &QPushButton::clicked, this, &TFormSumHand::BitBtnOKClick);
    connect(cancel, &QPushButton::clicked, this, &TFormSumHand::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(rash);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    ui::installEnterNavigation(this);

    // calc_ is built in the initializer list, so its starting figures can be shown before any
    // search has run.
    showFigures();
    editSum_->setValue(calc_.shownInHand());
}

QString TFormSumHand::incomeText() const {
    return labelDox_->text();
}
QString TFormSumHand::withholdingsText() const {
    return labelYder_->text();
}
QString TFormSumHand::taxText() const {
    return labelNalog_->text();
}

void TFormSumHand::showFigures() {
    labelDox_->setText(shown(calc_.income()));
    labelYder_->setText(shown(calc_.withholdings()));
    labelNalog_->setText(shown(calc_.tax()));
}

// Runs the search for the sum in the edit and returns whether it was reached. The edit is read
// first and then overwritten with the sum calc_ reports, so after a failed search too the window
// shows the state of calc_ and not the typed number.
bool TFormSumHand::look() {
    const bool reached = calc_.look(editSum_->value());
    showFigures();
    editSum_->setValue(calc_.shownInHand());
    if (!reached) {
        ui::warning(
            QStringLiteral("Не удалось подобрать начисление для указанной суммы на "
                           "руки.\r\nПроверьте сумму и данные месяца."));
    }
    return reached;
}

void TFormSumHand::BitBtnRashClick() {
    look();
}

void TFormSumHand::BitBtnOKClick() {
    // Searches again even after "Посмотреть", because the sum may have been changed since. On a
    // failure look() has already shown the warning, and the window stays open for another sum.
    if (!look()) {
        return;
    }
    // Stored before accept(), which notifies its listeners at once; they and the caller then find
    // the amount in place.
    written_ = calc_.amountToWrite();
    accept();
}

}  // namespace melta
