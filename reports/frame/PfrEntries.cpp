/*
 * Registers three pension-form procedures by name in the dispatch; each wrapper drops the record
 * number, since the procedures take none.
 */
#include "reports/frame/PfrEntries.h"

#include "reports/frame/ReportAvPf.h"
#include "reports/frame/ReportEntries.h"

namespace melta {

void InstallPfrEntries() {
    SetReportEntry(QStringLiteral("ReportAvPf"), [](int) { ReportAvPf(); });
    SetReportEntry(QStringLiteral("ReportAvPfN"), [](int) { ReportAvPfN(); });
    SetReportEntry(QStringLiteral("ReportDeclPf"), [](int) { ReportDeclPf(); });
}

}  // namespace melta
