#include "reports/frame/PfrEntries.h"

#include "reports/frame/ReportAvPf.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ReportFss4.h"

namespace melta {

void InstallPfrEntries() {
    SetReportEntry(QStringLiteral("ReportAvPf"), [](int) { ReportAvPf(); });
    SetReportEntry(QStringLiteral("ReportAvPfN"), [](int) { ReportAvPfN(); });
    SetReportEntry(QStringLiteral("ReportDeclPf"), [](int) { ReportDeclPf(); });
    SetReportEntry(QStringLiteral("ReportFss4"), [](int) { ReportFss4(); });
}

}  // namespace melta
