/*
 * Splits an amount in two by a percent and shows the result as the user edits it. The spin box is
 * the single source of the percent: split() reads it, recompute() refreshes the labels from it,
 * and accept() stores it for the next time. The row itself is not touched here; the caller takes
 * split() after the dialog is accepted.
 */
#include "core/forms/TFormDiv.h"

#include "core/CommVar.h"
#include "core/forms/SettingsWriter.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {
const QString kMain = QStringLiteral("Main");
const QString kProcDiv = QStringLiteral("iProcDivDox");
constexpr int kProcDivDefault = 50;
}  // namespace

TFormDiv::TFormDiv(Money summa, QWidget* parent) : QDialog(parent), summa_(summa) {
    setWindowTitle(QStringLiteral("Разделение одной записи на две."));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Всего")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("100 %")), 0, 1);
    grid->addWidget(new QLabel(summa.toString(2)), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Первая")), 1, 0);
    spinPercent_ = new QDoubleSpinBox;
    // Decimals come before the range: at the default two decimals Qt would round the minimum of
    // 0.001 to 0.
    spinPercent_->setDecimals(3);
    spinPercent_->setRange(0.001, 100);
    // The C locale fixes the point as decimal separator, whatever the system's settings.
    spinPercent_->setLocale(QLocale::c());
    grid->addWidget(spinPercent_, 1, 1);
    labelFirst_ = new QLabel;
    grid->addWidget(labelFirst_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Вторая")), 2, 0);
    labelSecondPercent_ = new QLabel;
    grid->addWidget(labelSecondPercent_, 2, 1);
    labelSecond_ = new QLabel;
    grid->addWidget(labelSecond_, 2, 2);

    auto* ok = new QPushButton(QStringLiteral("Разделить"));
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"));
    auto* help = new QPushButton(QStringLiteral("Помощь"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TFormDiv::accept);
    connect(cancel, &QPushButton::clicked, this, &TFormDiv::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    // The labels and buttons were made without a parent; they get this dialog as parent when their
    // layouts join its own.
    layout->addLayout(grid);
    layout->addLayout(buttons);

    const int stored =
        ProgIni ? ProgIni->readInteger(kMain, kProcDiv, kProcDivDefault) : kProcDivDefault;
    // The default goes through PercentOfProcDiv() just as a stored value does, so kProcDivDefault
    // is in the units of the setting.
    spinPercent_->setValue(PercentOfProcDiv(stored));
    connect(spinPercent_, &QDoubleSpinBox::valueChanged, this, &TFormDiv::recompute);
    // The signal is connected after the first value is set, so the labels are filled by this
    // direct call.
    recompute();
}

double TFormDiv::percent() const {
    return spinPercent_->value();
}

DivSplit TFormDiv::split() const {
    return SplitAmount(summa_, percent());
}

QString TFormDiv::firstText() const {
    return labelFirst_->text();
}
QString TFormDiv::secondText() const {
    return labelSecond_->text();
}
QString TFormDiv::secondPercentText() const {
    return labelSecondPercent_->text();
}

void TFormDiv::recompute() {
    const DivSplit parts = split();
    labelFirst_->setText(parts.first.toString(2));
    labelSecond_->setText(parts.second.toString(2));
    // Rounding to the spin box's three decimals removes the noise of the double: 33.333 leaves
    // 66.667.
    const Money rest = Money::fromInt(100) - Money::fromDouble(percent()).roundedTo(3);
    labelSecondPercent_->setText(rest.toString(3) + QStringLiteral(" %"));
}

void TFormDiv::accept() {
    SettingsWriter writer;
    writer.writeInteger(kMain, kProcDiv, ProcDivSetting(percent()));
    // A failed write is reported but does not stop the split.
    writer.reportFailure();
    QDialog::accept();
}

}  // namespace melta
