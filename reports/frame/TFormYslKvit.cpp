/*
 * Builds the payslip's condition dialog and turns its state into settings and shared values when
 * it is accepted. The two button handlers end it in opposite ways: one stores the choices before
 * accept(), the other changes a single shared flag before reject(). ProgIni has to exist before
 * the dialog can be accepted.
 */
#include "reports/frame/TFormYslKvit.h"

#include "core/CommVar.h"
#include "reports/frame/PersonChoice.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace melta::frame {

TFormYslKvit::TFormYslKvit(TDModOtch& module, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Условия подготовки отчета"));
    RadioGroupFilSpis = new PersonChoice(module, this);
    RadioGroupFilSpis->setItemIndex(3);
    auto* month = new QGroupBox(QStringLiteral("Месяц отчета"), this);
    SpinEditMes1 = new QSpinBox(month);
    // A new spin box holds 0, so the lower limit moves it to 1: the dialog opens on month 1 unless
    // the caller sets another.
    SpinEditMes1->setRange(1, 12);
    (new QHBoxLayout(month))->addWidget(SpinEditMes1);
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"), this);
    connect(ok, &QPushButton::clicked, this, &TFormYslKvit::ButtonOKClick);
    connect(cancel, &QPushButton::clicked, this, &TFormYslKvit::ButtonCancelClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroupFilSpis);
    layout->addWidget(month);
    layout->addLayout(buttons);
}

void TFormYslKvit::ButtonOKClick() {
    const QString main = QStringLiteral("Main");
    ProgIni->writeInteger(main, QStringLiteral("iFilSpis"), RadioGroupFilSpis->itemIndex());
    ProgIni->writeInteger(main, QStringLiteral("iKvitMes"), SpinEditMes1->value());
    ProgIni->writeString(main, QStringLiteral("sShop"), RadioGroupFilSpis->shopCode());
    // The filter is asked for once and kept in CurFilSpis, so the stored sFilSpis is the same
    // text.
    CurFilSpis = RadioGroupFilSpis->filter();
    ProgIni->writeString(main, QStringLiteral("sFilSpis"), CurFilSpis);
    accept();
}

void TFormYslKvit::ButtonCancelClick() {
    bYslovOk = false;
    reject();
}

}  // namespace melta::frame
