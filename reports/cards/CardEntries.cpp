/*
 * Ties each report's name to a small lambda with one common int signature, so reports with and
 * without a parameter can be registered alike.
 */
#include "reports/cards/CardEntries.h"

#include "reports/cards/ReportKartEsn.h"
#include "reports/cards/ReportKvitok.h"
#include "reports/cards/ReportVspom.h"
#include "reports/cards/ReportVspomNdfl.h"
#include "reports/frame/ReportEntries.h"

namespace melta {

void InstallCardEntries() {
    SetReportEntry(QStringLiteral("ReportVspom"), [](int) { ReportVspom(); });
    SetReportEntry(QStringLiteral("ReportVspomNdfl"), [](int) { ReportVspomNdfl(); });
    SetReportEntry(QStringLiteral("ReportVspomNalogi"), [](int) { ReportVspomNalogi(); });
    SetReportEntry(QStringLiteral("ReportKvitok"), [](int) { ReportKvitok(); });
    // The number given to the entry passes through unchanged and unchecked here, so any range
    // check belongs to the report itself.
    SetReportEntry(QStringLiteral("ReportKartEsn"), [](int n) { ReportKartEsn(n); });
    SetReportEntry(QStringLiteral("ReportKartEsnVm"), [](int n) { ReportKartEsnVm(n); });
    SetReportEntry(QStringLiteral("ReportKartEsnAll"), [](int) { ReportKartEsnAll(); });
}

}  // namespace melta
