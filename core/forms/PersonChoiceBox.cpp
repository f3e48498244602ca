/*
 * Builds the group of radio items with two lookups beside them and turns the selection into a
 * person filter. The chosen item's id drives everything: RadioGroupFilSpisClick enables the lookup
 * that belongs to it, and filter passes it on together with the current record and the padded
 * department code. An event filter on both lookups greys them again once focus leaves.
 * fillFromSettings brings the box to its stored state, and storeFilter publishes the resulting
 * expression.
 */
#include "core/forms/PersonChoiceBox.h"

#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "core/forms/SettingsWriter.h"
#include "platform/ui/LookupCombo.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>

namespace melta {

namespace {
constexpr int kShopWidth = 8;
// Index of the last item in the constructor's list; ids count from 0.
constexpr int kAllPersons = 3;
}  // namespace

PersonChoiceBox::PersonChoiceBox(ui::LookupSource* persons, ui::LookupSource* shops,
                                 QWidget* parent)
    : ui::RadioGroup(QStringLiteral("RadioGroupFilSpis"), QStringLiteral("Выбор лиц"),
                     {QStringLiteral("Только отмеченых"), QStringLiteral("-"),
                      QStringLiteral("Отдел №"), QStringLiteral("Всех")},
                     parent),
      persons_(persons) {
    RadioGroupFilSpis = buttons();
    RxDBLookComboSpis = new ui::LookupCombo(this);
    RxDBLookComboSpis->setObjectName(QStringLiteral("RxDBLookComboSpis"));
    RxDBLookComboSpis->setSource(persons);
    RxDBLookComboSpis->setMinimumWidth(260);
    RxDBLooComShop = new ui::LookupCombo(this);
    RxDBLooComShop->setObjectName(QStringLiteral("RxDBLooComShop"));
    RxDBLooComShop->setSource(shops);
    // The grid rows equal the item ids 1 and 2 that enable these lookups.
    grid()->addWidget(RxDBLookComboSpis, 1, 1);
    grid()->addWidget(RxDBLooComShop, 2, 1);
    watchLookup(RxDBLookComboSpis);
    watchLookup(RxDBLooComShop);
    connect(RadioGroupFilSpis, &QButtonGroup::idClicked, this,
            [this](int) { RadioGroupFilSpisClick(); });
    // Runs after watchLookup has disabled both lookups, so the starting state follows whatever
    // item is checked.
    RadioGroupFilSpisClick();
}

int PersonChoiceBox::choice() const {
    return RadioGroupFilSpis->checkedId();
}

void PersonChoiceBox::setChoice(int item) {
    ui::setItemIndex(RadioGroupFilSpis, item);
    // The button group's idClicked signal doesn't fire when an item is checked from code, so the
    // lookups are brought in line by hand.
    RadioGroupFilSpisClick();
}

void PersonChoiceBox::fillFromSettings() {
    const QString main = QStringLiteral("Main");
    // Without an ini object the box falls back to all persons and an empty department.
    setChoice(ProgIni ? ProgIni->readInteger(main, QStringLiteral("iFilSpis"), kAllPersons)
                      : kAllPersons);
    RxDBLooComShop->setKey(ProgIni ? ProgIni->readString(main, QStringLiteral("sShop"), {})
                                   : QString());
    RxDBLookComboSpis->setRow(persons_ ? persons_->currentRow() : -1);
}

QString PersonChoiceBox::shopCode() const {
    return PadR(RxDBLooComShop->key(), kShopWidth);
}

QString PersonChoiceBox::filter() const {
    // With no person source, record number 1 stands in.
    const std::uint32_t recNo = persons_ ? persons_->currentRecNo() : 1;
    return PersonFilter::byChoice(choice(), recNo, shopCode());
}

void PersonChoiceBox::storeFilter(SettingsWriter& ini) const {
    // The method is const for the box but replaces the global CurFilSpis, and the stored text is
    // that same value.
    CurFilSpis = filter();
    ini.writeString(QStringLiteral("Main"), QStringLiteral("sFilSpis"), CurFilSpis);
}

void PersonChoiceBox::watchLookup(ui::LookupCombo* combo) {
    combo->installEventFilter(this);
    enableLookup(combo, false);
}

void PersonChoiceBox::enableLookup(ui::LookupCombo* combo, bool enabled) {
    combo->setEnabled(enabled);
    combo->setBackgroundRole(enabled ? QPalette::Base : QPalette::Button);
}

void PersonChoiceBox::RadioGroupFilSpisClick() {
    // Both lookups are set on each call, so at most one ends up enabled; with no item checked the
    // id is -1 and both are disabled.
    enableLookup(RxDBLookComboSpis, choice() == 1);
    enableLookup(RxDBLooComShop, choice() == 2);
}

bool PersonChoiceBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (auto* combo = qobject_cast<ui::LookupCombo*>(watched)) {
            // Leaving the combo for its own list is not leaving it.
            if (!combo->view()->isVisible()) {
                // Only the lookup is greyed; the chosen item and the lookup's value stay. Clicking
                // the item again re-enables it.
                enableLookup(combo, false);
            }
        }
    }
    // The event is passed on to the base class, so the lookup still handles its own loss of focus
    // unless the base stops it.
    return ui::RadioGroup::eventFilter(watched, event);
}

}  // namespace melta
