/*
 * Maps band kinds to their XML names and back by searching one table from front to back in both
 * directions.
 */
#include "platform/report/Band.h"

#include <array>
#include <utility>

namespace melta::report {

namespace {

// A kind left out of this table would get an empty name from bandKindName and could not be read
// back, so a new BandKind needs a row here and a larger array size.
constexpr std::array<std::pair<BandKind, const char*>, 13> kNames{{
    {BandKind::ReportTitle, "reportTitle"},
    {BandKind::PageHeader, "pageHeader"},
    {BandKind::PageFooter, "pageFooter"},
    {BandKind::MasterHeader, "masterHeader"},
    {BandKind::MasterData, "masterData"},
    {BandKind::MasterFooter, "masterFooter"},
    {BandKind::DetailHeader, "detailHeader"},
    {BandKind::DetailData, "detailData"},
    {BandKind::DetailFooter, "detailFooter"},
    {BandKind::GroupHeader, "groupHeader"},
    {BandKind::GroupFooter, "groupFooter"},
    {BandKind::ReportSummary, "reportSummary"},
    {BandKind::Child, "child"},
}};

}  // namespace

QString bandKindName(BandKind kind) {
    for (const auto& [k, name] : kNames) {
        if (k == kind) {
            return QString::fromLatin1(name);
        }
    }
    return QString();
}

// Letter case is ignored. On an unknown name *kind keeps its value.
bool bandKindFromName(const QString& name, BandKind* kind) {
    for (const auto& [k, n] : kNames) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) {
            *kind = k;
            return true;
        }
    }
    return false;
}

}  // namespace melta::report
