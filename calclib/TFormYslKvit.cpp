/*
 * Runs the pay slip condition dialog, from settings to widgets and back on OK. The month lives in
 * iLastMes, the key the FSS and statement dialogs use too, so a month accepted here is what they
 * open with next.
 */
#include "calclib/TFormYslKvit.h"

#include "calclib/FormParts.h"
#include "core/CommVar.h"
#include "core/forms/PersonChoiceBox.h"
#include "core/forms/SettingsWriter.h"

#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace melta {

TFormYslKvit::TFormYslKvit(ui::LookupSource* persons, ui::LookupSource* shops, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Условия отчета"));
    auto* layout = new QVBoxLayout(this);
    Persons = new PersonChoiceBox(persons, shops, this);
    layout->addWidget(Persons);
    // Any month from 1 will do, as a slip covers a single month rather than a period.
    SpinEditMes2 = MonthSpin(this, "SpinEditMes2", 1);
    layout->addWidget(TitledGroup(this, QStringLiteral("Месяц отчета"), SpinEditMes2));
    QPushButton* ok = AddDialogButtons(this, layout, false);
    connect(ok, &QPushButton::clicked, this, &TFormYslKvit::ButtonOKClick);
}

void TFormYslKvit::fillFromSettings() {
    Persons->fillFromSettings();
    SpinEditMes2->setValue(MainInteger("iLastMes", 12));
}

// There is no date to check here, so OK goes straight to storing, with the filter written through
// the same writer before failures are reported.
void TFormYslKvit::ButtonOKClick() {
    const QString main = QStringLiteral("Main");
    SettingsWriter ini;
    ini.writeInteger(main, QStringLiteral("iFilSpis"), Persons->choice());
    ini.writeInteger(main, QStringLiteral("iLastMes"), SpinEditMes2->value());
    ini.writeString(main, QStringLiteral("sShop"), Persons->shopCode());
    Persons->storeFilter(ini);
    ini.reportFailure();
    accept();
}

}  // namespace melta
