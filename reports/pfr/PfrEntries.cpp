#include "reports/pfr/PfrEntries.h"

#include "reports/frame/ReportEntries.h"
#include "reports/pfr/ReportAvPf.h"
#include "reports/pfr/ReportKartPF.h"
#include "reports/pfr/ReportSzv2B.h"
#include "reports/pfr/ReportSzv4.h"

namespace melta {

void InstallPfrEntries() {
    SetReportEntry(QStringLiteral("ReportAvPf"), [](int) { ReportAvPf(); });
    SetReportEntry(QStringLiteral("ReportAvPfN"), [](int) { ReportAvPfN(); });
    SetReportEntry(QStringLiteral("ReportDeclPf"), [](int) { ReportDeclPf(); });
    SetReportEntry(QStringLiteral("ReportSzv4A"), [](int) { ReportSzv4A(); });
    SetReportEntry(QStringLiteral("ReportKartPF"), [](int) { ReportKartPF(); });
    SetReportEntry(QStringLiteral("ReportSzv2B"), [](int) { ReportSzv2B(); });
}

}  // namespace melta
