/*
 * Asks for a range of months, a certificate number and a date, and leaves the answer in the
 * settings instead of returning it. PeriodBild is the entry: it fills the controls, hides those
 * the caller does not want and runs the dialog. The OK button checks the date first, and only then
 * writes all the values through one SettingsWriter and closes.
 */
#include "core/forms/TFormPeriod.h"

#include "core/CommVar.h"
#include "core/forms/ConditionSources.h"
#include "core/forms/DateSost.h"
#include "core/forms/SettingsWriter.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/HelpButton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace melta {
namespace {

constexpr int kHelpContext = 8;
const QString kMain = QStringLiteral("Main");

}  // namespace

TFormPeriod::TFormPeriod(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Выбор условий"));
    auto* layout = new QVBoxLayout(this);

    auto* period = new QGroupBox(QStringLiteral("Период "), this);
    auto* pl = new QHBoxLayout(period);
    SpinEditMes1 = new QSpinBox(period);
    SpinEditMes1->setObjectName(QStringLiteral("SpinEditMes1"));
    SpinEditMes1->setRange(1, 12);
    LabelMes1 = new QLabel(QStringLiteral("1"), period);
    LabelMes1->hide();
    SpinEditMes2 = new QSpinBox(period);
    SpinEditMes2->setObjectName(QStringLiteral("SpinEditMes2"));
    SpinEditMes2->setRange(1, 12);
    pl->addWidget(SpinEditMes1);
    pl->addWidget(LabelMes1);
    pl->addWidget(SpinEditMes2);
    layout->addWidget(period);

    GroupBoxNomSpr = new QGroupBox(QStringLiteral("Номер справки "), this);
    GroupBoxNomSpr->setObjectName(QStringLiteral("GroupBoxNomSpr"));
    auto* nl = new QHBoxLayout(GroupBoxNomSpr);
    SpinEditNSpr = new QSpinBox(GroupBoxNomSpr);
    SpinEditNSpr->setObjectName(QStringLiteral("SpinEditNSpr"));
    SpinEditNSpr->setRange(1, 99999999);
    nl->addWidget(SpinEditNSpr);
    layout->addWidget(GroupBoxNomSpr);

    auto* date = new QGroupBox(QStringLiteral("Дата составления"), this);
    auto* dl = new QHBoxLayout(date);
    DateEditSost = new ui::DateEdit(date);
    DateEditSost->setObjectName(QStringLiteral("DateEditSost"));
    dl->addWidget(DateEditSost);
    layout->addWidget(date);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    auto* help = ui::helpButton(kHelpContext, this);
    connect(ok, &QPushButton::clicked, this, &TFormPeriod::ButtonOKClick);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    ui::installEnterNavigation(this);
}

// Only the visibility changes. A hidden spin box keeps the value from fillFromSettings, and
// ButtonOKClick writes it back with the others, so hiding a control does not reset its key.
void TFormPeriod::showControls(bool startMonth, bool certificateNumber) {
    SpinEditMes1->setVisible(startMonth);
    LabelMes1->setVisible(!startMonth);
    GroupBoxNomSpr->setVisible(certificateNumber);
}

// Without ProgIni the defaults apply: number 1, months 1 to 12. The spin boxes clamp what they are
// given, so a stored iLastMes of 15 shows as 12 and a stored iStartMes of 0 as 1. The date comes
// from the global dDateSost, not from the file.
void TFormPeriod::fillFromSettings() {
    auto read = [](const char* key, int def) {
        return ProgIni ? ProgIni->readInteger(kMain, QString::fromLatin1(key), def) : def;
    };
    SpinEditNSpr->setValue(read("iNomerSprOne", 1));
    SpinEditMes1->setValue(read("iStartMes", 1));
    SpinEditMes2->setValue(read("iLastMes", 12));
    DateEditSost->setDate(dDateSost.date());
}

void TFormPeriod::ButtonOKClick() {
    // Must stay ahead of the writes: a refused date leaves the dialog open with no key changed.
    if (!CheckDateSost(DateEditSost)) {
        return;
    }
    SettingsWriter ini;
    ini.writeInteger(kMain, QStringLiteral("iNomerSprOne"), SpinEditNSpr->value());
    ini.writeInteger(kMain, QStringLiteral("iStartMes"), SpinEditMes1->value());
    ini.writeInteger(kMain, QStringLiteral("iLastMes"), SpinEditMes2->value());
    StoreDateSost(ini, DateEditSost);
    // Failures are reported once, after the last write, and the dialog then closes whether or not
    // there was one.
    ini.reportFailure();
    accept();
}

// The result of exec is dropped, so a caller cannot tell OK from a closed window; in the second
// case the earlier settings simply stay in force.
void PeriodBild(bool showStartMonth, bool showCertificateNumber) {
    TFormPeriod form;
    form.fillFromSettings();
    form.showControls(showStartMonth, showCertificateNumber);
    form.exec();
}

}  // namespace melta
