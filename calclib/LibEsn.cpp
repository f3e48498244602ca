// The ESN exports of the report forms: adding ESN records together, the imputed-income
// shares summed by month, the headcount share of each month, whether the regressive scale
// applies, and collecting printable form lines. Record layout: core/MesESN.h.

#include "calclib/LibState.h"
#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/LawPeriod.h"
#include "core/MesESN.h"
#include "core/MesESNTables.h"
#include "core/SpisDModule.h"

using namespace melta;

namespace {

// Index ranges of a record: the period fields and the month fields they are summed from.
struct FieldPairs {
    int period;
    int month;
    int count;
};
constexpr FieldPairs kPeriodOfMonth[] = {
    {13, 0, 13},   // income, bases, taxes, imputed-income shares
    {30, 26, 4},   // disabled-person relief
    {45, 34, 11},  // exempt amounts by category
    {80, 86, 6},   // exempt benefit sub-codes
};
constexpr int kHeadcountCount = 12;

// The share of month m covered by the person's work periods, in Money units.
Money MonthShareStaj(int month, std::int32_t recNo) {
    const int days = QDate(OtchGodYear(), month, 1).daysInMonth();
    Money share;
    for (const TStajPeriod& p : OneManListStaj(month, month, recNo)) {
        if (p.Begin <= p.End) {
            const auto covered = static_cast<std::int64_t>(p.End - p.Begin) + 1;
            share += Money::fromInt(covered) / static_cast<long double>(days);
        }
    }
    return share;
}

}  // namespace

void SumAllMen(const TRecOneMesESN& One, TRecOneMesESN& Total) {
    for (int k = 0; k < TRecOneMesESN::kSize; ++k) {
        if (k < 56 || k >= 80) {
            Total[k] += One[k];
        }
    }
}

void SumRecEsn(const TRecOneMesESN& Source, TRecOneMesESN& Dest, bool PeriodValues) {
    const TRecOneMesESN source = Source;  // Source and Dest may be one record
    for (const FieldPairs& pairs : kPeriodOfMonth) {
        for (int i = 0; i < pairs.count; ++i) {
            Dest[pairs.period + i] += source[(PeriodValues ? pairs.period : pairs.month) + i];
        }
    }
    for (int i = 0; i < kHeadcountCount; ++i) {
        Dest[EsnRec::HeadcountJanuary + i] += source[EsnRec::HeadcountJanuary + i];
    }
}

void RecESN_andVmen(std::int32_t LastMonth, std::int32_t FirstMonth, TRecOneMesESN& R) {
    ::OneMenAllMesESN(LastMonth, FirstMonth, R);
    if (!(Money() < R[EsnRec::PeriodExemptImputed] &&
          R[EsnRec::PeriodExemptImputed] < R[EsnRec::PeriodPfrBase])) {
        return;
    }
    R[EsnRec::PeriodPfrImputedInsurance] = R[EsnRec::PeriodPfrImputedFunded] = Money();
    for (int month = FirstMonth; month <= LastMonth; ++month) {
        TRecOneMesESN monthRecord;
        ::OneMenAllMesESN(month, FirstMonth, monthRecord);
        R[EsnRec::PeriodPfrImputedInsurance] += monthRecord[EsnRec::MonthPfrImputedInsurance];
        R[EsnRec::PeriodPfrImputedFunded] += monthRecord[EsnRec::MonthPfrImputedFunded];
    }
}

void OneMenChisl(std::int32_t FirstMonth, TRecOneMesESN& R, std::int32_t RecNo) {
    calclib::Export([&] {
        for (int month = FirstMonth > 0 ? FirstMonth : 1; month <= 12; ++month) {
            R[EsnRec::HeadcountBefore + month] = MonthShareStaj(month, RecNo);
        }
    });
}

bool IsRegress(std::int32_t Month) {
    if (sOtchGod.size() >= 4 && !IsYearBefore2005(OtchGodYear())) {
        return true;
    }
    return calclib::Export([&] {
        TableComponent& firmes = calclib::Module().ApTFirMes;
        const bool wasOpen = firmes.active();
        bool tarif = false;
        try {
            firmes.open();
            xbase::Table& t = firmes.table();
            t.goTo(static_cast<std::uint32_t>(Month));
            tarif = Month > 0 && !t.eof() && t.asBool(u"TARIF");
        } catch (...) {
            if (!wasOpen) {
                firmes.close();
            }
            throw;
        }
        if (!wasOpen) {
            firmes.close();
        }
        return tarif;
    });
}

void Stroka2(const QString& Name, const QString& Code, const QString& Text, const TArr12& Sums,
             std::int32_t /*Spare*/, std::uint8_t Flag1, std::uint8_t Flag2, std::uint8_t Flag3,
             std::vector<TStroka2Line>& List) {
    TStroka2Line line;
    line.Name.assign(Name);
    line.Code.assign(Code);
    line.Sums = Sums;
    line.Extra = Money();
    line.Flag1 = Flag1;
    line.Text.assign(Text);
    line.Flag2 = Flag2;
    line.Flag3 = Flag3;
    List.push_back(line);
}
