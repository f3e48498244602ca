#include "reports/pfr/PfrEntries.h"

#include "reports/frame/ReportEntries.h"
#include "reports/pfr/ReportAvPf.h"
#include "reports/pfr/ReportPfLists.h"
#include "reports/pfr/ReportSzv4.h"

namespace melta {

void InstallPfrEntries() {
    SetReportEntry(QStringLiteral("ReportAvPf"), [](int) { ReportAvPf(); });
    SetReportEntry(QStringLiteral("ReportAvPfN"), [](int) { ReportAvPfN(); });
    SetReportEntry(QStringLiteral("ReportDeclPf"), [](int) { ReportDeclPf(); });
    SetReportEntry(QStringLiteral("ReportSzv4A"), [](int) { ReportSzv4A(); });
    SetReportEntry(QStringLiteral("ReportSpisPF"), [](int) { ReportSpisPF(); });
    SetReportEntry(QStringLiteral("ReportLgotSpis"), [](int) { ReportLgotSpis(); });
    SetReportEntry(QStringLiteral("ReportSpisSzv4"), [](int) { ReportSpisSzv4(); });
    SetReportEntry(QStringLiteral("ReportSzv4P"), [](int n) { ReportSzv4P(n); });
}

}  // namespace melta
