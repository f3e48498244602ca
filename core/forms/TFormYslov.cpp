/*
 * Collects the conditions of a report in one dialog and keeps them in the [Main] settings between
 * runs. YslovBild hides the groups the report does not need, fills the controls from the settings
 * and runs the dialog; ButtonOKClick checks the date and then stores the answers. The choice of
 * persons is delegated to the embedded PersonChoiceBox, which fills its own controls and stores
 * its own filter through the writer passed to it. The date of state is shared with the rest of the
 * program through the global dDateSost.
 */
#include "core/forms/TFormYslov.h"

#include "core/CommVar.h"
#include "core/forms/DateSost.h"
#include "core/forms/PersonChoiceBox.h"
#include "core/forms/SettingsWriter.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/HelpButton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace melta {
namespace {

constexpr int kHelpContext = 8;
const QString kMain = QStringLiteral("Main");

// setRange also pulls the current value into the range: a new spin box holds 0, so with a min of 1
// it starts at 1.
QSpinBox* spin(QWidget* parent, const char* name, int min, int max) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    return s;
}

// addWidget moves content under the new box, whatever parent it was created with, so hiding the
// box hides the control too.
QGroupBox* group(QWidget* parent, const char* name, const QString& title, QWidget* content) {
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    auto* l = new QHBoxLayout(g);
    l->addWidget(content);
    return g;
}

}  // namespace

TFormYslov::TFormYslov(const ConditionSources& sources, QWidget* parent)
    : QDialog(parent), sources_(sources) {
    setWindowTitle(QStringLiteral("Условия подготовки отчета"));
    auto* layout = new QVBoxLayout(this);

    persons_ = new PersonChoiceBox(sources_.persons, sources_.shops, this);
    // These three point at controls that belong to persons_ and are valid only as long as it
    // lives.
    RadioGroupFilSpis = persons_->RadioGroupFilSpis;
    RxDBLookComboSpis = persons_->RxDBLookComboSpis;
    RxDBLooComShop = persons_->RxDBLooComShop;
    layout->addWidget(persons_);

    auto* months = new QWidget(this);
    auto* ml = new QHBoxLayout(months);
    ml->setContentsMargins(0, 0, 0, 0);
    SpinEditMes1 = spin(months, "SpinEditMes1", 1, 12);
    SpinEditMes2 = spin(months, "SpinEditMes2", 1, 12);
    ml->addWidget(SpinEditMes1);
    ml->addWidget(SpinEditMes2);
    GroupBox2 = group(this, "GroupBox2", QStringLiteral("Период отчета"), months);
    SpinEditNomer = spin(this, "SpinEditNomer", 1, 99);
    GroupBoxNomer =
        group(this, "GroupBoxNomer", QStringLiteral("Порядковый номер отчета"), SpinEditNomer);
    SpinEditNSpr = spin(this, "SpinEditNSpr", 1, 99999999);
    GroupBox1 = group(this, "GroupBox1", QStringLiteral("Начальный номер справки"), SpinEditNSpr);
    DateEditSost = new ui::DateEdit(this);
    DateEditSost->setObjectName(QStringLiteral("DateEditSost"));
    auto* dateGroup = group(this, "GroupBoxDate", QStringLiteral("Дата составления"), DateEditSost);
    for (QWidget* w : {static_cast<QWidget*>(GroupBox2), static_cast<QWidget*>(GroupBoxNomer),
                       static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(dateGroup)})
        layout->addWidget(w);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("ОК"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    auto* help = ui::helpButton(kHelpContext, this);
    connect(ok, &QPushButton::clicked, this, &TFormYslov::ButtonOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    ui::installEnterNavigation(this);
}

int TFormYslov::choice() const {
    return persons_->choice();
}

void TFormYslov::setChoice(int item) {
    persons_->setChoice(item);
}

// Hiding a group does not take it out of the answers: ButtonOKClick stores the hidden values as
// well. So fillFromSettings has to run before the dialog is shown, or a hidden iLastMes would be
// overwritten with 1, the starting value of its spin box.
void TFormYslov::showGroups(bool period, bool fileNumber, bool certificateNumber) {
    GroupBox2->setVisible(period);
    GroupBoxNomer->setVisible(fileNumber);
    GroupBox1->setVisible(certificateNumber);
}

void TFormYslov::fillFromSettings() {
    auto read = [](const char* key, int def) {
        return ProgIni ? ProgIni->readInteger(kMain, QString::fromLatin1(key), def) : def;
    };
    // setValue clamps to the range of the box: a stored iLastMes of 15 is shown as 12, and OK
    // writes 12 back. Without ProgIni the defaults give both numbers as 1 and the months 1 to 12.
    SpinEditNSpr->setValue(read("iNomerSprStart", 1));
    SpinEditNomer->setValue(read("iNomerFileGNI", 1));
    SpinEditMes1->setValue(read("iStartMes", 1));
    SpinEditMes2->setValue(read("iLastMes", 12));
    DateEditSost->setDate(dDateSost.date());
    persons_->fillFromSettings();
}

void TFormYslov::RadioGroupFilSpisClick() {
    persons_->RadioGroupFilSpisClick();
}

void TFormYslov::ButtonOKClick() {
    // Checked before the first write, so a refused date keeps the dialog open with nothing stored.
    if (!CheckDateSost(DateEditSost)) {
        return;
    }
    SettingsWriter ini;
    ini.writeInteger(kMain, QStringLiteral("iNomerFileGNI"), SpinEditNomer->value());
    ini.writeInteger(kMain, QStringLiteral("iFilSpis"), choice());
    ini.writeInteger(kMain, QStringLiteral("iNomerSprStart"), SpinEditNSpr->value());
    ini.writeInteger(kMain, QStringLiteral("iStartMes"), SpinEditMes1->value());
    ini.writeInteger(kMain, QStringLiteral("iLastMes"), SpinEditMes2->value());
    StoreDateSost(ini, DateEditSost);
    ini.writeString(kMain, QStringLiteral("sShop"), persons_->shopCode());
    persons_->storeFilter(ini);
    // The date and the person filter went through this same writer, so the report of a failure has
    // to come after them to cover their writes too.
    ini.reportFailure();
    accept();
}

bool YslovBild(bool showPeriod, bool showFileNumber, bool showCertificateNumber) {
    TFormYslov form(CurrentConditionSources());
    form.showGroups(showPeriod, showFileNumber, showCertificateNumber);
    form.fillFromSettings();
    return form.exec() == QDialog::Accepted;
}

}  // namespace melta
