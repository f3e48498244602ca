/*
 * Ties the pension fund reports, questionnaire routines and imports to text names through
 * SetReportEntry, so they can be started by name. Installing runs none of them: each lambda calls
 * its routine only when it is itself invoked.
 */
#include "reports/pfr/PfrEntries.h"

#include "reports/frame/ReportEntries.h"
#include "reports/pfr/CallAnk.h"
#include "reports/pfr/ReportAdv11.h"
#include "reports/pfr/ReportAvPf.h"
#include "reports/pfr/ReportKartPF.h"
#include "reports/pfr/ReportPfLists.h"
#include "reports/pfr/ReportSzv2B.h"
#include "reports/pfr/ReportSzv4.h"
#include "reports/pfr/TFormEdit.h"
#include "reports/pfr/Txt2Dbf.h"

namespace melta {

void InstallPfrEntries() {
    // Every entry takes one int to fit the common signature; routines without a parameter leave it
    // unnamed and ignore it.
    SetReportEntry(QStringLiteral("ReportAvPf"), [](int) { ReportAvPf(); });
    SetReportEntry(QStringLiteral("ReportAvPfN"), [](int) { ReportAvPfN(); });
    SetReportEntry(QStringLiteral("ReportDeclPf"), [](int) { ReportDeclPf(); });
    SetReportEntry(QStringLiteral("ReportSzv4A"), [](int) { ReportSzv4A(); });
    SetReportEntry(QStringLiteral("ReportSpisPF"), [](int) { ReportSpisPF(); });
    SetReportEntry(QStringLiteral("ReportLgotSpis"), [](int) { ReportLgotSpis(); });
    SetReportEntry(QStringLiteral("ReportSpisSzv4"), [](int) { ReportSpisSzv4(); });
    // The number given to the entry is passed on here and in AnkEditOne, so for these two the
    // caller's value matters.
    SetReportEntry(QStringLiteral("ReportSzv4P"), [](int n) { ReportSzv4P(n); });
    SetReportEntry(QStringLiteral("ReportAdv11EF"), [](int) { ReportAdv11EF(); });
    SetReportEntry(QStringLiteral("ReportAdv11R"), [](int) { ReportAdv11R(); });
    SetReportEntry(QStringLiteral("ReportKartPF"), [](int) { ReportKartPF(); });
    SetReportEntry(QStringLiteral("ReportSzv2B"), [](int) { ReportSzv2B(); });
    SetReportEntry(QStringLiteral("AnkReport"), [](int) { AnkReport(); });
    SetReportEntry(QStringLiteral("AnkEditOne"), [](int n) { AnkEditOne(n); });
    SetReportEntry(QStringLiteral("ImportNdfl02"), [](int) { ImportNdfl02(); });
    SetReportEntry(QStringLiteral("ImportAnk2Dbf"), [](int) { ImportAnk2Dbf(); });
}

}  // namespace melta
