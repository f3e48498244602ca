/*
 * Computes the cells of the NDFL statement, the tax-debt statement and the pay slip, and passes
 * them to a sink as pairs of name and text. For the two statements, addRow writes a person's row
 * and adds it to the totals held in the object, and totals later writes the sums under the same
 * names with a "t" in front. One object therefore serves one statement, with totals called after
 * the last row. Names and values are paired by position in parallel arrays. The pay slip is
 * written in one call and keeps no state.
 */
#include "reports/cards/NdflStatementFigures.h"

#include "core/MesESN.h"

#include <algorithm>

namespace melta {
namespace {

// Both the tax cells and their running totals go through this rounding, so a total equals the sum
// of the whole-rouble taxes shown above it.
Money roubles(Money tax) {
    return Money::fromInt(tax.roundedRoubles());
}

QString shareText(Money tax, Money base) {
    // A zero base would divide by zero, so the share is given as zero.
    if (base.isZero()) {
        return QStringLiteral("0.0 %");
    }
    // Both raw values have the same scale, which cancels out: 1300 of 10000 gives 13.0. Money
    // serves afterwards only to format the percentage with one decimal.
    const long double percent =
        static_cast<long double>(tax.raw()) / static_cast<long double>(base.raw()) * 100.0L;
    return Money::fromDouble(percent).toString(1) + QStringLiteral(" %");
}

// These names are matched by index with the amounts arrays in addRow and totals; a new column has
// to go to the same place in all three.
const char* const kNdflAmounts[] = {"doxod",    "vich", "skid",     "dox_obl",
                                    "dividend", "MatV", "MatV_obl", "Imy"};
// Each kind of income has two taxes in a row, the Is one and the Yd one, and both are measured
// against the same base.
const char* const kNdflTaxes[] = {"dox_n_is", "dox_n_yd",  "div_n_is",
                                  "div_n_yd", "MatV_n_is", "MatV_n_yd"};
// Same order as debtValues, which is the only thing that ties a name to its figure.
const char* const kDebtNames[] = {"dolg_past", "dox_n_is", "dox_n_yd", "dox_dolg",
                                  "div_n_is",  "div_n_yd", "div_dolg", "dolg_now",
                                  "dolg_res",  "Vzisk",    "Ostatok"};

QString totalName(const char* name) {
    return QLatin1Char('t') + QString::fromLatin1(name);
}

std::array<Money, 11> debtValues(const DebtFigures& d) {
    return {d.dolgPast, d.doxIs,   d.doxYd,   d.doxDolg, d.divIs,  d.divYd,
            d.divDolg,  d.dolgNow, d.dolgRes, d.vzisk,   d.ostatok};
}

void setDebt(const StatementSink& sink, const DebtFigures& d, bool totals) {
    const std::array<Money, 11> values = debtValues(d);
    for (std::size_t i = 0; i < values.size(); ++i) {
        sink(totals ? totalName(kDebtNames[i]) : QString::fromLatin1(kDebtNames[i]),
             AmountCell(values[i]));
    }
}

}  // namespace

void SetStatementPerson(const StatementSink& sink, const StatementPerson& p) {
    sink(QStringLiteral("TabN"), p.tabN);
    sink(QStringLiteral("Fam"), p.surname);
    sink(QStringLiteral("Imya"), p.name);
    sink(QStringLiteral("Otch"), p.patron);
    // An invalid date, as in the default person of an empty row, gives an empty text.
    sink(QStringLiteral("DatR"),
         p.datBorn.isValid() ? p.datBorn.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    sink(QStringLiteral("Pol"), p.man ? QStringLiteral("Пол: M") : QStringLiteral("Пол: Ж"));
}

MonthRange PersonMonthRange(int startMes, int lastMes, int mesDataIn, int mesDataOut) {
    // When the two periods do not meet, first comes out greater than last: months 1 to 3 with a
    // start in month 5 give 5 and 3, so a loop from first to last does nothing.
    return {std::max(startMes, mesDataIn), std::min(lastMes, mesDataOut)};
}

QString AmountCell(Money amount) {
    return amount.isZero() ? QString() : amount.toString(2);
}

QString TaxCell(Money tax, Money base) {
    if (tax.isZero()) {
        return QString();
    }
    // The amount is rounded but the share uses the exact tax. A tax of 1300.40 on 10003 shows
    // 1300.00 and 13.0 %.
    return roubles(tax).toString(2) + QLatin1Char('\n') + shareText(tax, base);
}

QString TaxTotalCell(Money roundedTaxes, Money baseSum) {
    // A zero total is still printed, as "0.00" over "0.0 %", where TaxCell would be empty. Here
    // the share comes from the rounded sum.
    return roundedTaxes.toString(2) + QLatin1Char('\n') + shareText(roundedTaxes, baseSum);
}

void NdflStatementFigures::addRow(const StatementSink& sink, const TRecOneMesNDFL& r) {
    const Money amounts[] = {r.Doxod, r.Vich,  r.Skid,   r.DoxObl,
                             r.Divid, r.Vigod, r.VigObl, r.Imush};
    // Pointers to the totals in the order of amounts, so one loop both writes a cell and adds it
    // up.
    Money* totals[] = {&doxod_, &vich_, &skid_, &doxObl_, &dividend_, &matV_, &matVObl_, &imy_};
    for (std::size_t i = 0; i < std::size(amounts); ++i) {
        sink(QString::fromLatin1(kNdflAmounts[i]), AmountCell(amounts[i]));
        *totals[i] += amounts[i];
    }
    const Money taxes[] = {r.DoxIs, r.DoxYd, r.NadIs, r.NadYd, r.PriIs, r.PriYd};
    const Money bases[] = {r.DoxObl, r.DoxObl, r.Divid, r.Divid, r.VigObl, r.VigObl};
    Money* taxTotals[] = {&doxIs_, &doxYd_, &divIs_, &divYd_, &matIs_, &matYd_};
    for (std::size_t i = 0; i < std::size(taxes); ++i) {
        // The total takes the rounded tax, not r's exact one, so it can differ by some kopecks per
        // row from the sum of the records.
        sink(QString::fromLatin1(kNdflTaxes[i]), TaxCell(taxes[i], bases[i]));
        *taxTotals[i] += roubles(taxes[i]);
    }
}

void NdflStatementFigures::emptyRow(const StatementSink& sink) {
    SetStatementPerson(sink, {});
    // Must follow SetStatementPerson: a default person has man set, so that call has just written
    // a sex that an empty row must not show.
    sink(QStringLiteral("Pol"), QString());
    for (const char* name : kNdflAmounts) {
        sink(QString::fromLatin1(name), QString());
    }
    for (const char* name : kNdflTaxes) {
        sink(QString::fromLatin1(name), QString());
    }
}

void NdflStatementFigures::totals(const StatementSink& sink) const {
    const Money amounts[] = {doxod_, vich_, skid_, doxObl_, dividend_, matV_, matVObl_, imy_};
    for (std::size_t i = 0; i < std::size(amounts); ++i) {
        sink(totalName(kNdflAmounts[i]), AmountCell(amounts[i]));
    }
    // These sums are already in whole roubles, so they go to TaxTotalCell without further
    // rounding.
    const Money taxes[] = {doxIs_, doxYd_, divIs_, divYd_, matIs_, matYd_};
    const Money bases[] = {doxObl_, doxObl_, dividend_, dividend_, matVObl_, matVObl_};
    for (std::size_t i = 0; i < std::size(taxes); ++i) {
        sink(totalName(kNdflTaxes[i]), TaxTotalCell(taxes[i], bases[i]));
    }
}

DebtFigures DebtRow(const TRecOneMesNDFL& r, Money carriedWithheld, bool vziskGni) {
    DebtFigures d;
    // Tax withheld and carried over counts against the debt, hence the sign. With 500 carried,
    // 1300 calculated and 1000 withheld, dolgPast is -500, dolgNow is 300 and dolgRes is -200.
    d.dolgPast = -carriedWithheld;
    d.doxIs = r.DoxIs;
    d.doxYd = r.DoxYd;
    d.doxDolg = r.DoxIs - r.DoxYd;
    d.divIs = r.NadIs;
    d.divYd = r.NadYd;
    d.divDolg = r.NadIs - r.NadYd;
    // Built from the two differences above, so those must be set first; dolgRes then needs this
    // one.
    d.dolgNow = d.doxDolg + d.divDolg;
    d.dolgRes = d.dolgPast + d.dolgNow;
    // The result goes into one of the two columns and the other stays zero, so vzisk + ostatok
    // equals dolgRes in each row and also in the totals.
    d.vzisk = vziskGni ? d.dolgRes : Money();
    d.ostatok = vziskGni ? Money() : d.dolgRes;
    return d;
}

void DebtStatementFigures::addRow(const StatementSink& sink, const DebtFigures& d) {
    setDebt(sink, d, false);
    // Derived columns are summed like the others rather than worked out again; being plain sums
    // and differences, they still agree in the totals row.
    sum_.dolgPast += d.dolgPast;
    sum_.doxIs += d.doxIs;
    sum_.doxYd += d.doxYd;
    sum_.doxDolg += d.doxDolg;
    sum_.divIs += d.divIs;
    sum_.divYd += d.divYd;
    sum_.divDolg += d.divDolg;
    sum_.dolgNow += d.dolgNow;
    sum_.dolgRes += d.dolgRes;
    sum_.vzisk += d.vzisk;
    sum_.ostatok += d.ostatok;
}

void DebtStatementFigures::emptyRow(const StatementSink& sink) {
    SetStatementPerson(sink, {});
    sink(QStringLiteral("Pol"), QString());
    setDebt(sink, {}, false);
}

void DebtStatementFigures::totals(const StatementSink& sink) const {
    setDebt(sink, sum_, true);
}

QString MonthName(int month) {
    static const char* const names[] = {"январь",   "февраль", "март",   "апрель",
                                        "май",      "июнь",    "июль",   "август",
                                        "сентябрь", "октябрь", "ноябрь", "декабрь"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(names[month - 1]) : QString();
}

void SetKvitokVariables(const StatementSink& sink, const TRecOneMesNDFL& n, const TRecOneMesESN& e,
                        int month, int year, bool firstSlip) {
    // Writes zero as a number with two decimals, where AmountCell would leave the cell empty.
    const auto money = [&sink](const char* name, Money value) {
        sink(QString::fromLatin1(name), value.toString(2));
    };
    sink(QStringLiteral("mesc"), MonthName(month) + QLatin1Char(' ') + QString::number(year));
    money("nachisl", n.DoxMes);
    // On later slips iskl is not sent at all, so the sink keeps whatever it had.
    if (firstSlip) {
        money("iskl", Money());
    }
    money("yderg", n.DoxMesYd);
    money("vichet", n.Vich);
    money("ndfl", n.DoxYd);
    money("doxod", std::max(n.Doxod, Money()));
    money("skid", n.Skid);
    // Deductions larger than the income give zero, not a negative base: 3000 - 2800 - 400 shows
    // 0.00.
    money("obldox", std::max(n.Doxod - n.Vich - n.Skid, Money()));
    // This one is a month amount, while the contributions and taxes below are amounts for the
    // period.
    money("pensiya", e[EsnRec::MonthPfrBase]);
    money("pfrstr", e[EsnRec::PeriodPfrInsurance]);
    money("pfrnak", e[EsnRec::PeriodPfrFunded]);
    const Money esn = e[EsnRec::PeriodBudgetTax] + e[EsnRec::PeriodFfomsTax] +
                      e[EsnRec::PeriodTfomsTax] + e[EsnRec::PeriodFssTax];
    const Money pfr = e[EsnRec::PeriodPfrInsurance] + e[EsnRec::PeriodPfrFunded];
    // The pension contributions are taken off the sum of the four taxes: 2600 less 1400 shows
    // 1200.00. If the contributions are larger, the slip shows zero.
    money("socnalog", std::max(esn - pfr, Money()));
    sink(QStringLiteral("vedomost"), QString());
}

}  // namespace melta
