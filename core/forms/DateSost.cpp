/*
 * Carries the date of state from the settings into a dialog and back. The check belongs before the
 * storing: an invalid date would be written as day 0, which the next start reads as nothing
 * stored.
 */
#include "core/forms/DateSost.h"

#include "core/CommVar.h"
#include "core/forms/ConditionSources.h"
#include "core/forms/SettingsWriter.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"

namespace melta {

QDate StartDateSost() {
    const int day =
        ProgIni ? ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("iDateSost"), 0) : 0;
    const QDate stored = QDate(1899, 12, 30).addDays(day);
    // A missing settings object, a missing entry and a negative number all end in today; 37987
    // gives 1 January 2004.
    return day > 0 && stored.isValid() ? stored : QDate::currentDate();
}

bool CheckDateSost(ui::DateEdit* edit) {
    if (edit->date().isValid()) {
        return true;
    }
    ui::warning(QStringLiteral("Дата составления указана неверно."));
    edit->setFocus();
    return false;
}

void StoreDateSost(SettingsWriter& ini, const ui::DateEdit* edit) {
    ini.writeInteger(QStringLiteral("Main"), QStringLiteral("iDateSost"),
                     DateToDayNumber(edit->date()));
    dDateSost = QDateTime(edit->date(), dDateSost.time());
}

}  // namespace melta
