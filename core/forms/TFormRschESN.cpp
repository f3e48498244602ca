/*
 * Runs a tax calculation for one record with the two options picked on the form and shows a rate
 * and an amount for each fund. The first calculation waits until the window is shown; after that
 * each click on an option repeats it. RachESN keeps the result in amounts_, which the caller reads
 * after the dialog is accepted. A failed run clears that array and disables the write button, and
 * a later successful one enables it again.
 */
#include "core/forms/TFormRschESN.h"

#include "core/CommVar.h"
#include "core/EsnScale.h"
#include "core/MesESNTables.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/xbase/XbaseError.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {

constexpr int kHelpContext = 51;

// The fund of each shown line, in EsnTax order.
constexpr std::array<int, 6> kLineTax{kTaxBudget, kTaxPfrIns, kTaxPfrFund,
                                      kTaxFfoms,  kTaxTfoms,  kTaxFss};

// Builds a titled group inside the given layout with one item already checked, and returns its
// QButtonGroup, whose checked id RachESN reads later.
QButtonGroup* radioGroup(QWidget* parent, QBoxLayout* into, const QString& title,
                         const QStringList& items, int checked) {
    auto* box = new ui::RadioGroup({}, title, items, parent);
    ui::checkItem(box->buttons(), checked);
    into->addWidget(box);
    return box->buttons();
}

}  // namespace

TFormRschESN::TFormRschESN(const Card& card, TRecOneMesESN& record, Calculator calculator,
                           QWidget* parent)
    : QDialog(parent), record_(record), calculator_(std::move(calculator)) {
    // An empty std::function tests false, so leaving out the argument selects CalcESNScale. The
    // member is tested because the parameter has been moved from.
    if (!calculator_) {
        calculator_ = [](TRecOneMesESN& r, bool regressive, int category,
                         std::array<Money, 6>& rates, std::array<Money, 10>& amounts) {
            CalcESNScale(r, regressive, category, rates, amounts);
        };
    }
    setWindowTitle(QStringLiteral("Результаты расчета ЕСНалога"));
    auto* layout = new QVBoxLayout(this);

    auto* person = new QHBoxLayout;
    person->addWidget(new QLabel(card.surname, this));
    person->addWidget(new QLabel(ShortDateText(card.datBorn), this));
    person->addWidget(
        new QLabel(card.man ? QStringLiteral("Мужчина") : QStringLiteral("Женщина"), this));
    layout->addLayout(person);

    auto* options = new QHBoxLayout;
    // Starts on item 1, the maximum rates, with item 0 checked in the employer group below. The
    // first calculation therefore runs with regressive = false and category = 0.
    RadioGroupTarif =
        radioGroup(this, options, QStringLiteral("Налоговые ставки"),
                   {QStringLiteral("Регрессивные"), QStringLiteral("Максимальные")}, 1);
    RadioGroupOrg =
        radioGroup(this, options, QStringLiteral("Работодатель"),
                   {QStringLiteral("Обычный"), QStringLiteral("Сельское хозяйство")}, 0);
    layout->addLayout(options);
    // idClicked reports clicks of the user, not checks set by code, so RachESN does not run from
    // here while the labels and the write button it uses are still to be created.
    connect(RadioGroupTarif, &QButtonGroup::idClicked, this, [this] { RachESN(); });
    connect(RadioGroupOrg, &QButtonGroup::idClicked, this, [this] { RachESN(); });

    auto* funds = new QGroupBox(QStringLiteral("Фонды"), this);
    auto* grid = new QGridLayout(funds);
    const QStringList names{QStringLiteral("Бюджет"),     QStringLiteral("ПФР Страхов. "),
                            QStringLiteral("ПФР Накоп."), QStringLiteral("ФОМС"),
                            QStringLiteral("ТОМС"),       QStringLiteral("ФСС")};
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(names[i], funds), i, 0);
        LabelRate[i] = new QLabel(funds);
        LabelSum[i] = new QLabel(funds);
        LabelRate[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LabelSum[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(LabelRate[i], i, 1);
        grid->addWidget(LabelSum[i], i, 2);
    }
    layout->addWidget(funds);

    auto* buttons = new QHBoxLayout;
    ButtonWrite = new QPushButton(QStringLiteral("Записать"), this);
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"), this);
    auto* help = new QPushButton(QStringLiteral("Помощь"), this);
    connect(ButtonWrite, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] {
        QDir::setCurrent(sPathProg);
        ui::HelpService::show(kHelpContext);
    });
    buttons->addWidget(ButtonWrite);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
}

void TFormRschESN::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can get further show events, for example when it is restored after being minimized;
    // the flag keeps these from repeating the calculation. It is set before the call, so a show
    // event arriving while an error message is open does not start a second run.
    if (!shownOnce_) {
        shownOnce_ = true;
        RachESN();
    }
}

void TFormRschESN::RachESN() {
    const bool regressive = RadioGroupTarif->checkedId() == 0;
    const int category = RadioGroupOrg->checkedId();
    std::array<Money, 6> rates{};
    // Cleared before the call, so the calculator starts from zeros and nothing of the previous
    // options is carried over.
    amounts_ = {};
    QString failure;
    // These three error types become a message in the window; an exception of another type passes
    // on to the caller.
    try {
        calculator_(record_, regressive, category, rates, amounts_);
    } catch (const EsnScaleError& e) {
        failure = e.message();
    } catch (const xbase::XbaseError& e) {
        failure = e.message();
    } catch (const AmountRangeError& e) {
        failure = e.message();
    }
    // The calculator may have filled part of the arrays before it threw, so both are emptied and
    // amounts() gives no half-finished result.
    if (!failure.isEmpty()) {
        amounts_ = {};
        rates = {};
    }
    for (int i = 0; i < 6; ++i) {
        // One tax index serves both arrays although amounts_ has ten entries and rates six, so
        // each value in kLineTax must stay below 6. On a failure the labels are blank rather than
        // zero, which sets it apart from a tax that really is 0.
        const int tax = kLineTax[i];
        LabelRate[i]->setText(failure.isEmpty() ? rates[tax].toString(2) + QStringLiteral(" %")
                                                : QString());
        LabelSum[i]->setText(failure.isEmpty() ? amounts_[tax].toString(2) : QString());
    }
    ButtonWrite->setEnabled(failure.isEmpty());
    // The message comes last: by the time it is open, the labels are already blank and the write
    // button is disabled.
    if (!failure.isEmpty()) {
        ui::error(failure);
    }
}

}  // namespace melta
