#pragma once
// The keys ADV11EF (the statement form) and ADV11R (the statement printed from the stored
// figures, then its exchange file), and the statement's report RepADV11.

#include "platform/report/Report.h"
#include "reports/pfr/Adv11Figures.h"

namespace melta {

namespace xbase {
class Table;
}

extern QString DateSostTextPF;  // DatePropis of DateSostPF

// The report variables of the statement (FioRuk and every figure); firma: FIRMA.DBF on its row.
void SetVarsADV11(report::Variables& vars, const Adv11Values& values, const xbase::Table& firma);
// RepADV11 loaded and prepared over the values; throws std::runtime_error on failure.
void PrepareADV11(report::Report& report, const Adv11Values& values, const xbase::Table& firma);

bool ReportAdv11EF();
bool ReportAdv11R();

}  // namespace melta
