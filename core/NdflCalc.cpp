/*
 * Turns one person's income lines into a tax record for a span of months. OneMenAllMes builds
 * ListDoxMes, then OneMenNdflMes sums it through SumListNdfl and adds the tax, either totalled
 * from the stored month rows or recomputed by RecalcNalogMes as differences of year-to-date taxes.
 * ListDoxMes is shared state, so the lists must be built before anything here sums them.
 */
#include "core/NdflCalc.h"

#include "core/Ml_Tool.h"

namespace melta {
namespace {

struct LineSums {
    Money dox;
    Money skid;
};

LineSums sumOfMonths(const TRecDoxKod& line, int firstMonth, int lastMonth) {
    LineSums sums;
    // Clamping to 1..12 keeps the zero-based index in range; a last month of 0 gives empty sums.
    for (int m = std::max(firstMonth, 1); m <= std::min(lastMonth, 12); ++m) {
        sums.dox += line.Summa[m - 1];
        sums.skid += line.SumSkid[m - 1];
    }
    if (!line.YesDox) {
        sums.skid = Money();
    }
    return sums;
}

Money monthValue(const TArr12& values, int month) {
    return month >= 1 && month <= 12 ? values[month - 1] : Money();
}

void addIncomeLine(const TRecDoxKod& line, const LineSums& sums, int lastMonth, bool rezident,
                   TRecOneMesNDFL& r) {
    r.DoxMes += monthValue(line.Summa, lastMonth);
    r.SkidMes += monthValue(line.SumSkid, lastMonth);
    r.Skid += sums.skid;
    const QString group = line.Group.text();
    // A non-resident's group is ignored, so all of that income is treated as basic. For a
    // resident, group 2 adds only to Divid, because DivObl comes from the month rows, and group 4
    // reaches no taxable base.
    if (group.isEmpty() || !rezident) {
        r.Doxod += sums.dox;
        if (!line.NoOblag) {
            r.DoxObl += sums.dox - sums.skid;
        }
    } else if (group == QLatin1String("2")) {
        r.Divid += sums.dox;
    } else if (group == QLatin1String("3")) {
        r.Vigod += sums.dox;
        r.VigObl += sums.dox - sums.skid;
    } else if (group == QLatin1String("4")) {
        r.Imush += sums.dox;
    }
}

// The record of months first..last with its taxes at the rates, nothing already counted.
TRecOneMesNDFL taxOfMonths(NdflSource& source, const QString& key, int lastMonth, int firstMonth,
                           bool rezident) {
    TRecOneMesNDFL r;
    SumListNdfl(source, key, lastMonth, firstMonth, r);
    NalogOfRec(source.rates(), rezident, r);
    return r;
}

int firstMonthOfBuild(const NdflCard& card) {
    const int first = MesDataIn(card.dataIn);
    return first > 0 ? first : 1;
}

}  // namespace

void SumListNdfl(NdflSource& source, const QString& key, int lastMonth, int firstMonth,
                 TRecOneMesNDFL& record) {
    InitRecOneMesNDFL(record);
    const bool rezident = source.card().rezident;
    if (firstMonth > lastMonth) {
        return;
    }
    for (const TRecDoxKod& line : ListDoxMes) {
        const LineSums sums = sumOfMonths(line, firstMonth, lastMonth);
        // A line with Opn unset stays out of every base: income goes to DoxNeOpn alone and a
        // deduction is dropped.
        if (!line.Opn) {
            if (line.YesDox) {
                record.DoxNeOpn += sums.dox;
            }
        } else if (line.YesDox) {
            addIncomeLine(line, sums, lastMonth, rezident, record);
        } else {
            record.VichMes += monthValue(line.Summa, lastMonth);
            record.Vich += sums.dox;
        }
    }
    // Deductions lower only the basic base, and the excess is cut off: 5000 less 6000 leaves
    // DoxObl at 0 while Vich still shows 6000.
    record.DoxObl -= record.Vich;
    if (record.DoxObl <= Money()) {
        record.DoxObl = Money();
    }
    for (int m = firstMonth; m <= lastMonth; ++m) {
        const auto row = source.mesRow(key, m);
        // Overwritten on each pass, so it ends as the last month's figure while DivObl collects
        // the span.
        record.DivMesObl = row ? row->divMZch : Money();
        record.DivObl += record.DivMesObl;
    }
}

Money NalogBaseRate(int rate, Money base, Money already) {
    // Whole roubles of base * rate / 100, exactly: floor(x + 1/2) over integers.
    constexpr __int128 kUnit = static_cast<__int128>(Money::kScale) * 100;
    // Adding half a unit before dividing rounds halves up: 50 roubles at 13 percent is 6.5 and
    // gives 7.
    const __int128 scaled = static_cast<__int128>(base.raw()) * rate + kUnit / 2;
    __int128 roubles = scaled / kUnit;
    // Division truncates toward zero, so a negative remainder needs one step down: -10 roubles at
    // 13 percent is -1.3, plus 0.5 is -0.8, which truncates to 0 and becomes -1.
    if (scaled % kUnit < 0) {
        --roubles;
    }
    return Money::fromInt(static_cast<std::int64_t>(roubles)) - already;
}

bool NalogByRates(const NdflRates& rates, bool rezident, const NalogTriple& bases,
                  const NalogTriple& already, NalogTriple& taxes, const MesRow& stored) {
    const int basic = rezident ? rates.basic : rates.nonResident;
    const int dividend = rezident ? rates.dividend : rates.nonResident;
    const int benefit = rezident ? rates.benefit : rates.nonResident;
    taxes.basic = NalogBaseRate(basic, bases.basic, already.basic);
    taxes.dividend = NalogBaseRate(dividend, bases.dividend, already.dividend);
    taxes.benefit = NalogBaseRate(benefit, bases.benefit, already.benefit);
    return taxes.basic == stored.doxMesIs && taxes.dividend == stored.nadMesIs &&
           taxes.benefit == stored.priMesIs;
}

void NalogOfRec(const NdflRates& rates, bool rezident, TRecOneMesNDFL& record) {
    NalogTriple taxes;
    NalogByRates(rates, rezident, {record.DoxObl, record.DivObl, record.VigObl}, {}, taxes);
    record.DoxIs = taxes.basic;
    record.NadIs = taxes.dividend;
    record.PriIs = taxes.benefit;
}

void RecalcNalogMes(NdflSource& source, const QString& key, int lastMonth, int firstMonth,
                    TRecOneMesNDFL& record) {
    const NdflCard card = source.card();
    const int hired = MesDataIn(card.dataIn);
    // Each total starts at the month of hiring, so rounding errors do not pile up. With a base of
    // 1010 a month at 13 percent, January's 131.3 rounds to 131 and the two-month 262.6 to 263, so
    // February's tax is 132.
    const TRecOneMesNDFL before = taxOfMonths(source, key, firstMonth - 1, hired, card.rezident);
    const TRecOneMesNDFL toPrevious = taxOfMonths(source, key, lastMonth - 1, hired, card.rezident);
    const TRecOneMesNDFL toLast = taxOfMonths(source, key, lastMonth, hired, card.rezident);
    record.DoxIs = toLast.DoxIs - before.DoxIs;
    record.NadIs = toLast.NadIs - before.NadIs;
    record.PriIs = toLast.PriIs - before.PriIs;
    record.DoxMesIs = toLast.DoxIs - toPrevious.DoxIs;
    record.NadMesIs = toLast.NadIs - toPrevious.NadIs;
    record.PriMesIs = toLast.PriIs - toPrevious.PriIs;
}

void OneMenNdflMes(NdflSource& source, const QString& key, int lastMonth, int firstMonth,
                   TRecOneMesNDFL& record) {
    SumListNdfl(source, key, lastMonth, firstMonth, record);
    if (firstMonth > lastMonth) {
        return;  // no months: the tax of a month outside the period is not this record's
    }
    const bool autoNdfl = source.rates().autoNdfl;
    const bool equal = source.card().sovpNdfl;
    // With both flags set the rows are not needed: the recalculation fills the six computed fields
    // and the copy at the end fills the six withheld ones.
    if (!(autoNdfl && equal)) {
        for (int m = firstMonth; m <= lastMonth; ++m) {
            const MesRow row = source.mesRow(key, m).value_or(MesRow{});
            // The Mes fields are assigned, not added, so they end with lastMonth's figures; a
            // missing row counts as zeros.
            record.DoxMesIs = row.doxMesIs;
            record.DoxMesYd = row.doxMesYd;
            record.NadMesIs = row.nadMesIs;
            record.NadMesYd = row.nadMesYd;
            record.PriMesIs = row.priMesIs;
            record.PriMesYd = row.priMesYd;
            record.DoxIs += row.doxMesIs;
            record.DoxYd += row.doxMesYd;
            record.NadIs += row.nadMesIs;
            record.NadYd += row.nadMesYd;
            record.PriIs += row.priMesIs;
            record.PriYd += row.priMesYd;
        }
        record.Dolg =
            record.DoxIs - record.DoxYd + record.NadIs - record.NadYd + record.PriIs - record.PriYd;
    }
    if (autoNdfl) {
        // This must run after the row loop, whose sums it replaces, and before the copy below,
        // which takes its results as the withheld tax.
        RecalcNalogMes(source, key, lastMonth, firstMonth, record);
    }
    if (equal) {
        record.DoxYd = record.DoxIs;
        record.NadYd = record.NadIs;
        record.PriYd = record.PriIs;
        record.DoxMesYd = record.DoxMesIs;
        record.NadMesYd = record.NadMesIs;
        record.PriMesYd = record.PriMesIs;
    }
}

void OneMenAllMes(NdflSource& source, const QString& key, int lastMonth, int firstMonth,
                  TRecOneMesNDFL& record) {
    InitRecOneMesNDFL(record);
    // The lists start at hiring even when firstMonth is later, because the recalculation needs the
    // earlier months.
    ListDoxBild(source, firstMonthOfBuild(source.card()), lastMonth);
    OneMenNdflMes(source, key, lastMonth, firstMonth, record);
    source.addMesRow(key, lastMonth);
}

int MesLastDox(NdflSource& source, const QString& key, const QDate& dataOut) {
    const int out = MesDataOut(dataOut);
    if (out >= 12) {
        return 12;
    }
    // Searching down from December finds the latest income after leaving: with out = 5 and a row
    // in July the result is 7.
    for (int m = 12; m > out; --m) {
        if (source.hasIncomeRow(key, m)) {
            return m;
        }
    }
    return out;
}

}  // namespace melta
