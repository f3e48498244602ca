#pragma once
// The register of the income-statement file (frRepReestr): one row per card of the stored
// person filter with the totals the file stored in the card, the sums, and the signatures.
// Shown through the viewer when [Main] bFRViewReestr is on, else in the own preview.

#include <QString>

namespace melta {

class FormReport;
class TSpisDModule;

// The surname followed by the initials of the name and patronymic ("ИВАНОВ И. П.").
QString SurnameInitials(const QString& surname, const QString& name, const QString& patron);

// Loads the template; SPIS is filtered by [Main] sFilSpis. The variables are those of the register
// for `count` announced documents. False with the reason in *error when the template cannot be
// loaded.
bool PrepareReestr(TSpisDModule& module, int count, FormReport& form, QString* error);

// Prepares and shows the register; its faults are told to the user.
void ReestrGNI(TSpisDModule& module, int count);

}  // namespace melta
