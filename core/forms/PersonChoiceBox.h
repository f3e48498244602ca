#pragma once
// "Выбор лиц", the person choice the report condition dialogs share: four items (marked
// cards, one person, one department, all) with a person lookup over the card table and a
// department lookup over SHOP.DBF. Each lookup is enabled only while its item is
// chosen and is disabled again when the user leaves it. The box reads its stored choice from
// MELTA.INI and builds and stores the person filter of the choice; storing the choice itself
// is the dialog's.

#include "platform/ui/RadioGroup.h"

#include <cstdint>

class QButtonGroup;

namespace melta {

class SettingsWriter;

namespace ui {
class LookupCombo;
class LookupSource;
}  // namespace ui

class PersonChoiceBox : public ui::RadioGroup {
    Q_OBJECT
public:
    // The sources are not owned and must outlive the box; either may be null (empty list).
    PersonChoiceBox(ui::LookupSource* persons, ui::LookupSource* shops, QWidget* parent);

    int choice() const;
    void setChoice(int item);  // an unknown item leaves no item chosen
    // The stored choice ([Main] iFilSpis, all persons by default) and department (sShop), the
    // person lookup on the current card.
    void fillFromSettings();
    // The chosen department code padded with blanks to 8 characters.
    QString shopCode() const;
    // The filter expression of the choice; "-" names the current card of the person table.
    QString filter() const;
    // Makes the filter CurFilSpis and stores it as [Main] sFilSpis.
    void storeFilter(SettingsWriter& ini) const;

    // Makes a lookup follow the enable-while-chosen rule: greyed when disabled or left.
    void watchLookup(ui::LookupCombo* combo);
    static void enableLookup(ui::LookupCombo* combo, bool enabled);

    void RadioGroupFilSpisClick();

    QButtonGroup* RadioGroupFilSpis = nullptr;
    ui::LookupCombo* RxDBLookComboSpis = nullptr;
    ui::LookupCombo* RxDBLooComShop = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::LookupSource* persons_;
};

}  // namespace melta
