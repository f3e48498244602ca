// The PFR and experience exports: the year's PFR parts of a set of persons, one person's
// SZV-4 figures, and the person's periods of insured experience in a range of months.

#include "calclib/LibState.h"
#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/MesESN.h"
#include "core/MesESNTables.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"

#include <algorithm>

using namespace melta;

namespace {

using xbase::Table;

int clampMonth(int month) {
    return std::clamp(month, 1, 12);
}

QDate MonthStart(int month) {
    return QDate(OtchGodYear(), clampMonth(month), 1);
}

QDate MonthEnd(int month) {
    return MonthStart(month).addMonths(1).addDays(-1);
}

QString paddedUnic(const Table& spis) {
    const auto index = spis.fieldIndex(u"UNIC");
    return KeyUnic(FieldText{spis.asString(u"UNIC"), index ? spis.fieldInfo(*index).length : 8});
}

QString text(const Table& t, QStringView field) {
    return RTrimBlank(t.asString(field));
}

// A period with the codes of the current STAJ.DBF row, or empty codes without one.
TStajPeriod makePeriod(const Table& spis, const Table* staj, const QDate& begin, const QDate& end) {
    TStajPeriod p;
    p.Unic.assign(paddedUnic(spis));
    p.Begin = DelphiDays(begin);
    p.End = DelphiDays(end);
    if (!staj) {
        return p;
    }
    p.Terr.assign(text(*staj, u"TERR"));
    p.Ysl.assign(text(*staj, u"YSL"));
    p.StKod.assign(text(*staj, u"ST_KOD"));
    p.StParam1 = staj->asInteger(u"ST_PARAM1");
    p.StParam2 = staj->asInteger(u"ST_PARAM2");
    p.StParam3.assign(text(*staj, u"ST_PARAM3"));
    p.VsKod.assign(text(*staj, u"VS_KOD"));
    p.VsParam1 = staj->asInteger(u"VS_PARAM1");
    p.VsParam2 = staj->asInteger(u"VS_PARAM2");
    p.VsParam3 = staj->asMoney(u"VS_PARAM3");
    p.PosKod.assign(text(*staj, u"POSKOD"));
    p.RKoef = p.Terr.text().trimmed().isEmpty() ? Money() : spis.asMoney(u"R_KOEF");
    return p;
}

bool hasSpecialConditions(const QString& ysl, const QString& vsKod, const QString& posKod) {
    return !ysl.trimmed().isEmpty() || !vsKod.trimmed().isEmpty() || !posKod.trimmed().isEmpty();
}

// The periods of the person's STAJ.DBF rows that begin in the year (Table positioned on the
// first of them, restricted to them), clipped to pStart..pEnd and to each other.
void clipRows(const Table& spis, Table& staj, const QDate& pStart, const QDate& pEnd,
              std::vector<TStajPeriod>& list) {
    auto rowEnd = [&] {
        const QDate end = staj.asDate(u"D_END");
        return end.isValid() ? end : pEnd;
    };
    while (!staj.eof() && rowEnd() < pStart) {
        staj.skip();
    }
    QDate cursor = pStart;
    while (!staj.eof() && cursor <= pEnd && rowEnd() >= pStart) {
        const QDate begin = staj.asDate(u"D_BEGIN").isValid() ? staj.asDate(u"D_BEGIN") : pStart;
        if (cursor < begin) {
            cursor = begin;
            continue;
        }
        const QDate end = std::min(rowEnd(), pEnd);
        // A row that ends before the cursor lies inside an earlier period: nothing of it is left.
        if (end >= cursor) {
            list.push_back(makePeriod(spis, &staj, cursor, end));
            cursor = end.addDays(1);
        }
        staj.skip();
    }
}

std::vector<TStajPeriod> listStaj(int firstMonth, int lastMonth, std::int32_t recNo) {
    std::vector<TStajPeriod> list;
    if (!SpisGoTo(recNo)) {
        return list;
    }
    TSpisDModule& m = calclib::Module();
    const Table& spis = m.ApTableSpis.table();
    const bool autoStaj =
        ProgIni ? ProgIni->readBool(QStringLiteral("Main"), QStringLiteral("bAutoStaj"), true)
                : true;
    const QDate dataIn = spis.asDate(u"DATA_IN");
    const QDate dataOut = spis.asDate(u"DATA_OUT");
    const QDate workStart = dataIn.isValid() ? dataIn : MonthStart(firstMonth);
    const QDate workEnd = dataOut.isValid() ? dataOut : MonthEnd(lastMonth);
    const QDate pStart = std::max(MonthStart(firstMonth), workStart);
    const QDate pEnd = std::min(MonthEnd(lastMonth), workEnd);

    const QString key = paddedUnic(spis) + QString::number(OtchGodYear());
    Table& staj = m.ApTStaj.table();
    staj.setOrder(1);
    if (!staj.seek(key)) {
        // A period that would end before it begins (hired after the range) is no period.
        if (autoStaj && pStart <= pEnd) {
            list.push_back(makePeriod(spis, nullptr, pStart, pEnd));
        }
        return list;
    }
    staj.setScope(key, key);
    staj.first();
    clipRows(spis, staj, pStart, pEnd, list);
    staj.clearScope();
    return list;
}

// The card's jobs before 2002 (work\RAB.DBF) with a period of special conditions in the jobs'
// experience table.
bool jobsHaveSpecialConditions(TSpisDModule& m, const QString& unic) {
    Table& rab = m.ApTSzvk.table();
    Table& jobStaj = m.ApTSzvkStaj.table();
    rab.setOrder(1);
    jobStaj.setOrder(1);
    if (!rab.seek(unic)) {
        return false;
    }
    bool found = false;
    rab.setScope(unic, unic);
    for (rab.first(); !rab.eof() && !found; rab.skip()) {
        const QString job = rab.asString(u"UNI_RAB");
        if (job.trimmed().isEmpty() || !jobStaj.seek(job)) {
            continue;
        }
        jobStaj.setScope(job, job);
        for (jobStaj.first(); !jobStaj.eof() && !found; jobStaj.skip()) {
            found = hasSpecialConditions(jobStaj.asString(u"YSL"), jobStaj.asString(u"VS_KOD"),
                                         jobStaj.asString(u"POSKOD"));
        }
        jobStaj.clearScope();
    }
    rab.clearScope();
    return found;
}

// What NachPFRGod changes and puts back: the card table's filter and row, and whether the
// ESN tables were open. restore() reports its failure; after a failure of the walk the
// destructor puts back what it can, the walk's failure being the one reported.
struct SpisState {
    explicit SpisState(TSpisDModule& m)
        : module(m),
          filter(m.ApTableSpis.table().filter()),
          recNo(m.ApTableSpis.table().recNo()),
          esnOpen(m.ApTMesESN.active()) {}
    ~SpisState() {
        if (!restored) {
            try {
                restore();
            } catch (...) {
                // Only after a failure of the walk, which is the one on its way to the user.
            }
        }
    }
    void restore() {
        restored = true;
        Table& t = module.ApTableSpis.table();
        t.setFilter(filter);
        t.goTo(recNo);
        if (!esnOpen) {
            module.CloseBaseForESN();
        }
    }
    TSpisDModule& module;
    QString filter;
    std::uint32_t recNo;
    bool esnOpen;
    bool restored = false;
};

}  // namespace

void NachPFRGod(const QString& Filter, Money& PfrIns, Money& PfrFund) {
    PfrIns = PfrFund = Money();
    calclib::Export([&] {
        TSpisDModule& m = calclib::Module();
        SpisState keep(m);
        m.OpenBaseForESN();
        Table& spis = m.ApTableSpis.table();
        spis.setFilter(Filter);
        SpisNdflSource source(m);
        for (spis.first(); !spis.eof(); spis.skip()) {
            const int mesDataIn = MesDataIn(spis.asDate(u"DATA_IN"));
            const int last = melta::MesLastDox(source, source.card().key, spis.asDate(u"DATA_OUT"));
            if (last < mesDataIn) {
                continue;
            }
            TRecOneMesESN r;
            melta::OneMenAllMesESN(std::min(last, 12), std::max(mesDataIn, 1), r);
            PfrIns += r[EsnRec::PeriodPfrInsurance];
            PfrFund += r[EsnRec::PeriodPfrFunded];
        }
        keep.restore();
    });
}

void OneMenRecSZV4(std::int32_t FirstMonth, std::int32_t LastMonth, std::int32_t RecNo,
                   TRecSZV4& Out) {
    Out = TRecSZV4{};
    calclib::Export([&] {
        if (!SpisGoTo(RecNo)) {
            return;
        }
        TRecOneMesESN r;
        melta::OneMenAllMesESN(LastMonth, FirstMonth, r);
        const Table& spis = calclib::Module().ApTableSpis.table();
        Out.PfrIns = r[EsnRec::PeriodPfrInsurance];
        Out.PfrFund = r[EsnRec::PeriodPfrFunded];
        Out.BlistMes = spis.asInteger(u"BLIST_MES");
        Out.BlistDay = spis.asInteger(u"BLIST_DAY");
        Out.BezzpMes = spis.asInteger(u"BEZZP_MES");
        Out.BezzpDay = spis.asInteger(u"BEZZP_DAY");
    });
}

std::vector<TStajPeriod> OneManListStaj(std::int32_t FirstMonth, std::int32_t LastMonth,
                                        std::int32_t RecNo) {
    return calclib::Export([&] { return listStaj(FirstMonth, LastMonth, RecNo); });
}

bool IsLgotStaj(const std::vector<TStajPeriod>& List) {
    return std::any_of(List.begin(), List.end(), [](const TStajPeriod& p) {
        return hasSpecialConditions(p.Ysl.text(), p.VsKod.text(), p.PosKod.text());
    });
}

bool IsLgotStajSZVK(std::int32_t RecNo) {
    return calclib::Export([&] {
        TSpisDModule& m = calclib::Module();
        m.ApTSzvk.open();
        m.ApTSzvkStaj.open();
        m.ApTableSpis.open();
        if (!SpisGoTo(RecNo)) {
            return false;
        }
        return jobsHaveSpecialConditions(m, paddedUnic(m.ApTableSpis.table()));
    });
}
