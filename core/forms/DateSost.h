#pragma once
// The date of state ("Дата составления") of the report condition dialogs: the check that the
// edit holds a date, and its storing as [Main] iDateSost and as dDateSost. Where the edit
// stands in its dialog is the dialog's.

#include <QDate>

namespace melta {

class SettingsWriter;
namespace ui {
class DateEdit;
}

// The date a dialog starts with: the one last stored as [Main] iDateSost, or today.
QDate StartDateSost();
// True when the date edit holds a date; otherwise the user is told and the edit focused.
bool CheckDateSost(ui::DateEdit* edit);
// Stores the date as [Main] iDateSost and makes it dDateSost (keeping its time).
void StoreDateSost(SettingsWriter& ini, const ui::DateEdit* edit);

}  // namespace melta
