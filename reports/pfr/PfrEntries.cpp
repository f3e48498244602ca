#include "reports/pfr/PfrEntries.h"

#include "reports/frame/ReportEntries.h"
#include "reports/pfr/ReportAdv11.h"
#include "reports/pfr/ReportAvPf.h"
#include "reports/pfr/ReportSzv4.h"

namespace melta {

void InstallPfrEntries() {
    SetReportEntry(QStringLiteral("ReportAvPf"), [](int) { ReportAvPf(); });
    SetReportEntry(QStringLiteral("ReportAvPfN"), [](int) { ReportAvPfN(); });
    SetReportEntry(QStringLiteral("ReportDeclPf"), [](int) { ReportDeclPf(); });
    SetReportEntry(QStringLiteral("ReportSzv4A"), [](int) { ReportSzv4A(); });
    SetReportEntry(QStringLiteral("ReportAdv11EF"), [](int) { ReportAdv11EF(); });
    SetReportEntry(QStringLiteral("ReportAdv11R"), [](int) { ReportAdv11R(); });
}

}  // namespace melta
