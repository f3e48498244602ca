#include "reports/pfr/PfrEntries.h"

#include "reports/frame/ReportEntries.h"
#include "reports/pfr/CallAnk.h"
#include "reports/pfr/ReportAvPf.h"
#include "reports/pfr/TFormEdit.h"
#include "reports/pfr/Txt2Dbf.h"

namespace melta {

void InstallPfrEntries() {
    SetReportEntry(QStringLiteral("ReportAvPf"), [](int) { ReportAvPf(); });
    SetReportEntry(QStringLiteral("ReportAvPfN"), [](int) { ReportAvPfN(); });
    SetReportEntry(QStringLiteral("ReportDeclPf"), [](int) { ReportDeclPf(); });
    SetReportEntry(QStringLiteral("AnkReport"), [](int) { AnkReport(); });
    SetReportEntry(QStringLiteral("AnkEditOne"), [](int n) { AnkEditOne(n); });
    SetReportEntry(QStringLiteral("ImportNdfl02"), [](int) { ImportNdfl02(); });
    SetReportEntry(QStringLiteral("ImportAnk2Dbf"), [](int) { ImportAnk2Dbf(); });
}

}  // namespace melta
