#pragma once
// The mass ESN calculation of the stored mode: for every person of a filter and every month
// marked in FIRMES.DBF (RACH_ESN), the month's ESN and PFR parts on the scale of that month
// (TARIF: regressive or maximum rates, in every year) given what MES_ESN.DBF holds for the
// earlier months, written into the person's MES_ESN row (appended when missing). Months go
// from January on, so a later month is computed against the amounts just stored.
//
// The data module must exist with SPIS.DBF open. The routine opens the ESN tables and closes
// them at the end, removes its filter from SPIS.DBF and leaves it on its first row, also when
// it stops on an error (which passes to the caller: the table engine's, EsnScaleError,
// AmountRangeError). Rows stored before a stop or a cancel stay stored.

#include <QString>

#include <functional>

namespace melta {

class TSpisDModule;

// The person filter of the dialog's choice: 0 marked cards, 1 the department (its code), 2 all;
// any other index the first card.
QString MassEsnFilter(int choice, const QString& shopCode);

struct MassEsnResult {
    int persons = 0;        // persons computed
    bool canceled = false;  // progress said stop
};

// progress(done, total) is called before each person and once at the end; false stops the
// run before the next person.
MassEsnResult MassESNRun(TSpisDModule& module, const QString& personFilter,
                         const std::function<bool(int, int)>& progress = {});

}  // namespace melta
