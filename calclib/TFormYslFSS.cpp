/*
 * Builds the FSS condition dialog and moves its values between the settings and the widgets. The
 * constructor lays out the widgets and connects the OK button, but loads no stored values, so
 * fillFromSettings has to run before the user sees the dialog. ButtonOKClick checks the date, then
 * writes the choices through one SettingsWriter and closes the dialog as accepted.
 */
#include "calclib/TFormYslFSS.h"

#include "calclib/FormParts.h"
#include "core/CommVar.h"
#include "core/forms/ConditionSources.h"
#include "core/forms/DateSost.h"
#include "core/forms/PersonChoiceBox.h"
#include "core/forms/SettingsWriter.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace melta {

namespace {
constexpr int kFirstLastMonth = 3;  // the calculation covers a quarter at least
}

TFormYslFSS::TFormYslFSS(ui::LookupSource* persons, ui::LookupSource* shops, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Условия подготовки отчета"));
    auto* layout = new QVBoxLayout(this);
    Persons = new PersonChoiceBox(persons, shops, this);
    layout->addWidget(Persons);

    // The spin box and its labels share a plain widget so that the titled group receives them as
    // one row.
    auto* period = new QWidget(this);
    auto* row = new QHBoxLayout(period);
    row->setContentsMargins(0, 0, 0, 0);
    SpinEditMes2 = MonthSpin(period, "SpinEditMes2", kFirstLastMonth);
    row->addWidget(new QLabel(QStringLiteral("C   1  по"), period));
    row->addWidget(SpinEditMes2);
    row->addWidget(new QLabel(QStringLiteral("месяц"), period));
    layout->addWidget(TitledGroup(this, QStringLiteral("Период отчета"), period));

    DateEditSost = AddDateSost(this, layout);

    auto* payer =
        new ui::RadioGroup(QStringLiteral("RadioGroupPlatESN"), QStringLiteral("Организация"),
                           {QStringLiteral("Только ЕНВД или УСН"), QStringLiteral("Другое")}, this);
    // The button group is kept rather than the box, because the checked id is what gets loaded and
    // stored.
    RadioGroupPlatESN = payer->buttons();
    layout->addWidget(payer);

    QPushButton* ok = AddDialogButtons(this, layout, true);
    connect(ok, &QPushButton::clicked, this, &TFormYslFSS::ButtonOKClick);
}

void TFormYslFSS::fillFromSettings() {
    Persons->fillFromSettings();
    // The month setting is shared with the other condition dialogs, which allow months below 3: a
    // stored 1 is raised to 3 here, a stored 7 stays 7.
    SpinEditMes2->setValue(std::max(MainInteger("iLastMes", 12), kFirstLastMonth));
    // The date comes from the global dDateSost, not from a settings read here.
    DateEditSost->setDate(dDateSost.date());
    ui::checkItem(RadioGroupPlatESN, SectionInteger("FSS", "iOnlyBmYp", 0));
}

void TFormYslFSS::ButtonOKClick() {
    // A rejected date returns before the writer exists, so nothing is stored and the dialog stays
    // open.
    if (!CheckDateSost(DateEditSost)) {
        return;
    }
    const QString main = QStringLiteral("Main");
    SettingsWriter ini;
    ini.writeInteger(main, QStringLiteral("iFilSpis"), Persons->choice());
    ini.writeInteger(main, QStringLiteral("iLastMes"), SpinEditMes2->value());
    StoreDateSost(ini, DateEditSost);
    ini.writeInteger(QStringLiteral("FSS"), QStringLiteral("iOnlyBmYp"),
                     RadioGroupPlatESN->checkedId());
    ini.writeString(main, QStringLiteral("sShop"), Persons->shopCode());
    Persons->storeFilter(ini);
    // Comes after the last write, storeFilter included, so that it covers them all.
    ini.reportFailure();
    accept();
}

}  // namespace melta
