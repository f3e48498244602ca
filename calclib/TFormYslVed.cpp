/*
 * Runs the pay statement condition dialog: persons, a span of months, a date and an optional
 * withholding kind. Settings flow into the widgets in fillFromSettings and back in ButtonOKClick
 * once the date passes its check. The kind list is usable just while the "По виду" choice is
 * checked, and RadioGroupVidNYClick keeps the two in step, both after a click and after loading.
 */
#include "calclib/TFormYslVed.h"

#include "calclib/FormParts.h"
#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/forms/ConditionSources.h"
#include "core/forms/DateSost.h"
#include "core/forms/PersonChoiceBox.h"
#include "core/forms/SettingsWriter.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace melta {

namespace {
constexpr int kKindWidth = 8;
// Id of "По виду" in RadioGroupVidNY; it has to follow the order of the captions given to the
// group.
constexpr int kByKind = 1;
}  // namespace

TFormYslVed::TFormYslVed(ui::LookupSource* persons, ui::LookupSource* shops,
                         ui::LookupSource* kinds, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Условия подготовки отчета"));
    auto* layout = new QVBoxLayout(this);
    Persons = new PersonChoiceBox(persons, shops, this);
    layout->addWidget(Persons);

    auto* period = new QWidget(this);
    auto* row = new QHBoxLayout(period);
    row->setContentsMargins(0, 0, 0, 0);
    SpinEditMes1 = MonthSpin(period, "SpinEditMes1", 1);
    SpinEditMes2 = MonthSpin(period, "SpinEditMes2", 1);
    row->addWidget(SpinEditMes1);
    row->addWidget(SpinEditMes2);
    layout->addWidget(TitledGroup(this, QStringLiteral("Период отчета"), period));

    DateEditSost = AddDateSost(this, layout);

    auto* sums = new ui::RadioGroup(QStringLiteral("RadioGroupVidNY"), QStringLiteral("Выбор сумм"),
                                    {QStringLiteral("Все суммы"), QStringLiteral("По виду")}, this);
    RadioGroupVidNY = sums->buttons();
    // The combo is a child of the radio group's box and sits in its grid, so it shows beside the
    // choice that governs it.
    RxDBLoComVidNY = new ui::LookupCombo(sums);
    RxDBLoComVidNY->setObjectName(QStringLiteral("RxDBLoComVidNY"));
    RxDBLoComVidNY->setSource(kinds);
    sums->grid()->addWidget(RxDBLoComVidNY, 2, 0);
    Persons->watchLookup(RxDBLoComVidNY);
    // The clicked id is dropped because the handler reads checkedId itself, which lets
    // fillFromSettings call the same handler without a click.
    connect(RadioGroupVidNY, &QButtonGroup::idClicked, this,
            [this](int) { RadioGroupVidNYClick(); });
    layout->addWidget(sums);

    QPushButton* ok = AddDialogButtons(this, layout, true);
    connect(ok, &QPushButton::clicked, this, &TFormYslVed::ButtonOKClick);
}

void TFormYslVed::RadioGroupVidNYClick() {
    PersonChoiceBox::enableLookup(RxDBLoComVidNY, RadioGroupVidNY->checkedId() == kByKind);
}

void TFormYslVed::fillFromSettings() {
    Persons->fillFromSettings();
    SpinEditMes1->setValue(MainInteger("iStartMes", 1));
    SpinEditMes2->setValue(MainInteger("iLastMes", 12));
    ui::checkItem(RadioGroupVidNY, SectionInteger("Vedom", "iFilVidNY", 0));
    DateEditSost->setDate(dDateSost.date());
    RxDBLoComVidNY->setKey(SectionString("Vedom", "sVidNY"));
    // idClicked answers clicks, not a choice set from code, so the combo's enabled state is
    // brought in line here. It must follow checkItem, or it would reflect the previous choice.
    RadioGroupVidNYClick();
}

void TFormYslVed::ButtonOKClick() {
    // Stops before anything is written: with a bad date the old settings stay whole and the dialog
    // remains open.
    if (!CheckDateSost(DateEditSost)) {
        return;
    }
    const QString main = QStringLiteral("Main");
    const QString vedom = QStringLiteral("Vedom");
    SettingsWriter ini;
    ini.writeInteger(main, QStringLiteral("iFilSpis"), Persons->choice());
    ini.writeInteger(main, QStringLiteral("iStartMes"), SpinEditMes1->value());
    ini.writeInteger(main, QStringLiteral("iLastMes"), SpinEditMes2->value());
    StoreDateSost(ini, DateEditSost);
    ini.writeInteger(vedom, QStringLiteral("iFilVidNY"), RadioGroupVidNY->checkedId());
    ini.writeString(main, QStringLiteral("sShop"), Persons->shopCode());
    // The kind code is stored at a fixed width of 8: "12" gets six trailing blanks, an empty key
    // becomes eight blanks, and a longer one is cut. Code and name are written even when all sums
    // are chosen; iFilVidNY tells which case applies.
    ini.writeString(vedom, QStringLiteral("sVidNY"), PadR(RxDBLoComVidNY->key(), kKindWidth));
    ini.writeString(vedom, QStringLiteral("sNameNY"), RxDBLoComVidNY->currentText());
    Persons->storeFilter(ini);
    ini.reportFailure();
    accept();
}

}  // namespace melta
