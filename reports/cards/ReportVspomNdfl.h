#pragma once
// The NDFL per-person statement, key VSPOMNDFL ("Вспомогательный отчет по НДФЛ"), and the
// tax-debt statement, key VSPOMNALOGI ("Вспомогательный отчет исчисленный и удержанный
// налог"): the conditions with the period only, one row per person of [Main] sFilSpis over
// the person's own months of the period, a totals row, shown in the program's own preview.
// A failure shows "Ошибка при построении отчета."; the library is detached on every way out.

namespace melta {

bool ReportVspomNdfl();
bool ReportVspomNalogi();

}  // namespace melta
