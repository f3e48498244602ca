#include "reports/pfr/PfrEntries.h"

#include "reports/frame/ReportEntries.h"
#include "reports/pfr/ReportAvPf.h"

namespace melta {

void InstallPfrEntries() {
    SetReportEntry(QStringLiteral("ReportAvPf"), [](int) { ReportAvPf(); });
    SetReportEntry(QStringLiteral("ReportAvPfN"), [](int) { ReportAvPfN(); });
    SetReportEntry(QStringLiteral("ReportDeclPf"), [](int) { ReportDeclPf(); });
}

}  // namespace melta
