#pragma once
// The income lines of one person: one TRecDoxKod per income code and deduction code, with
// twelve month sums of income and of deductions. ListDoxBild fills the two process-wide
// lists from the person's DOXOD rows: ListDoxGod holds months 1 to the last month of the
// build, ListDoxMes the months from its start month on and, after the build, the automatic
// standard deductions and the reporting codes (KODOUT) in place of the income codes.
//
// Each build empties both lists first, so they always describe the last person and months
// built; the NDFL reports and the library read ListDoxMes after a build. Nothing here reads
// a table: the rows come through an NdflSource.

#include "core/LibRecords.h"
#include "core/NdflSource.h"

#include <QString>

#include <vector>

namespace melta {

using DoxList = std::vector<TRecDoxKod>;

extern DoxList ListDoxGod;
extern DoxList ListDoxMes;

// Merges one DOXOD row into a list. Nothing happens when the income code is empty or the
// amount is zero. The row joins the first line with its income code and income flag whose
// deduction code equals the row's, or where either deduction code is empty, or that is a
// deduction line; an empty deduction code of the line takes the row's. Else a new line.
void AddDoxKod(const QString& kod, const QString& kodSkid, bool yesDox, Money summa, Money sumSkid,
               int month, DoxList& list);

// Rebuilds ListDoxGod (months 1..lastMonth) and ListDoxMes (startMonth..lastMonth) for the
// source's current person.
void ListDoxBild(NdflSource& source, int startMonth, int lastMonth);

// Each line's flags from VID_DOX (defaults: ordinary group, taxable, not exempt).
void FillDoxFlags(NdflSource& source, DoxList& list);
// The income codes of ListDoxMes replaced by their KODOUT.
void SetKodOut(NdflSource& source);

// Replaces the deduction lines of ListDoxMes by the automatic standard deductions of the
// months startMonth..min(lastMonth, last month of work); a non-resident gets none.
void AutoVichBild(NdflSource& source, int startMonth, int lastMonth, bool rezident);

// A standard deduction of one month: its code and amount.
struct MonthVich {
    QString kod;
    Money summa;
};
// The personal standard deduction (LGOT) of the month.
MonthVich VichLgotMes(NdflSource& source, int month);
// The child deduction of the month; the code is given even when the amount is 0.
MonthVich VichChildMes(NdflSource& source, int month);
// The person's year-to-date base at the basic rate through the month from ListDoxGod:
// income minus deduction sums of the taxable lines of the ordinary group; never below 0.
Money DoxNalogGod(int month);

}  // namespace melta
