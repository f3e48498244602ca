/*
 * Collects one person's jobs from one table and the periods of each job from another, both put in
 * order, as plain values that no longer depend on the table cursors. Both tables are scanned from
 * the start, which moves their current row.
 */
#include "reports/pfr/SzvkJobs.h"

#include "platform/xbase/Table.h"

#include <algorithm>

namespace melta {
namespace {

QString text(const xbase::Table& t, const char* name) {
    return t.asString(QString::fromLatin1(name)).trimmed();
}

SzvkPeriod periodOf(const xbase::Table& t) {
    SzvkPeriod p;
    p.recNo = static_cast<int>(t.recNo());
    p.begin = t.asDate(u"D_BEGIN");
    p.end = t.asDate(u"D_END");
    p.terr = text(t, "TERR");
    p.koefR = t.asMoney(u"KOEF_R");
    p.ysl = text(t, "YSL");
    p.stKod = text(t, "ST_KOD");
    p.stParam0 = t.asDouble(u"ST_PARAM0");
    p.stParam1 = t.asDouble(u"ST_PARAM1");
    p.stParam2 = t.asDouble(u"ST_PARAM2");
    p.stParam3 = text(t, "ST_PARAM3");
    p.vsKod = text(t, "VS_KOD");
    p.vsParam1 = t.asDouble(u"VS_PARAM1");
    p.vsParam2 = t.asDouble(u"VS_PARAM2");
    p.vsParam3 = t.asMoney(u"VS_PARAM3");
    p.posKod = text(t, "POSKOD");
    p.dolj = text(t, "DOLJ");
    return p;
}

}  // namespace

std::vector<SzvkJob> SzvkJobsOf(xbase::Table& rab, xbase::Table& staj, const QString& unic) {
    std::vector<std::pair<double, SzvkJob>> jobs;
    for (rab.first(); !rab.eof(); rab.skip()) {
        // The person is matched by UNIC; NOM is kept beside the job only as the sort key.
        if (text(rab, "UNIC") == unic.trimmed()) {
            jobs.push_back({rab.asDouble(u"NOM"),
                            {text(rab, "UNI_RAB"), text(rab, "NAME"), text(rab, "VID_RAB"), {}}});
        }
    }
    // A stable sort leaves jobs with equal NOM in table order.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SzvkJob> out;
    for (auto& [nom, job] : jobs) {
        // A blank job key would match every period row whose UNIC is blank, so such a job is
        // returned without periods.
        if (!job.uniRab.isEmpty()) {
            for (staj.first(); !staj.eof(); staj.skip()) {
                // In this table UNIC holds the job's UNI_RAB, not the person's key.
                if (text(staj, "UNIC") == job.uniRab) {
                    job.periods.push_back(periodOf(staj));
                }
            }
        }
        std::stable_sort(job.periods.begin(), job.periods.end(),
                         [](const SzvkPeriod& a, const SzvkPeriod& b) {
                             // Periods that begin on the same day are ordered by their end, the
                             // shorter first.
                             return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
                         });
        out.push_back(std::move(job));
    }
    return out;
}

}  // namespace melta
