/*
 * Sorts each person's tax bases into the rows of the interval table and turns the finished rows
 * into report variables. One call of AddEsnBracketsChisl feeds a person into the budget, FSS and
 * medical columns; addToColumn places each base on its own, so one person may land in different
 * intervals for different funds. The table only accumulates: it has to be cleared before the first
 * person, and a person added twice counts twice. SetEsnBracketVariables reads the rows once all
 * persons are in.
 */
#include "reports/esn/EsnBrackets.h"

#include "core/CommVar.h"
#include "core/EsnLaw.h"
#include "core/LawPeriod.h"
#include "core/MesESN.h"
#include "platform/report/Variables.h"

#include <cmath>

namespace melta {

EsnBracketTable EsnBrackets;

namespace {

// The intervals above the first: a base from `from` roubles on goes to `row`, its first
// `fixed` roubles to row + 1 and the rest to row + 2.
struct Interval {
    Money from;
    Money fixed;
    int row;
};
// The lower bound is one rouble above the previous limit, so a base of 100 000.50 still belongs to
// the interval below.
constexpr Interval intervalFrom(int upperRoubles, int row) {
    return {Money::fromInt(upperRoubles + 1), Money::fromInt(upperRoubles), row};
}
// Highest interval first: addToColumn stops at the first bound that the base reaches, so another
// order would put large bases into a low row.
constexpr std::array<Interval, 3> kIntervals{{
    intervalFrom(kEsnFormIntervals.upperRoubles[2], 8),
    intervalFrom(kEsnFormIntervals.upperRoubles[1], 5),
    intervalFrom(kEsnFormIntervals.upperRoubles[0], 2),
}};
constexpr int kFirstRow = 1;
constexpr int kTotalRow = 11;
constexpr int kMonths = 12;

// One fund's column of a row.
struct Column {
    Money TEsnBracket::*base;
    double TEsnBracket::*count;
};

// Example: a base of 350 000 with count 1 adds 350 000 and 1 to row 5, 300 000 and 1 to row 6, 50
// 000 and no count to row 7, and 350 000 and 1 to row 11. A base below every bound, zero and
// negative ones included, goes to row 1 and the total only.
void addToColumn(EsnBracketTable& table, Column column, Money base, double count) {
    auto add = [&](int row, Money amount, double persons) {
        table[row].*column.base += amount;
        table[row].*column.count += persons;
    };
    int row = kFirstRow;
    for (const Interval& interval : kIntervals) {
        if (base >= interval.from) {
            row = interval.row;
            add(row + 1, interval.fixed, count);
            add(row + 2, base - interval.fixed, 0);
            break;
        }
    }
    add(row, base, count);
    add(kTotalRow, base, count);
}

// Sums the monthly shares; the caller only asks whether the sum differs from zero. The cap at 12
// keeps the index inside the twelve month fields.
double headShare(const TRecOneMesESN& R, std::int32_t lastMonth) {
    double share = 0;
    const int months = lastMonth > kMonths ? kMonths : lastMonth;
    for (int m = 1; m <= months; ++m) {
        share += R[EsnRec::HeadcountBefore + m].toDouble();
    }
    return share;
}

// A person paid only under civil contracts: the FSS base leaves the contracts out.
bool onlyCivilContracts(const TRecOneMesESN& R) {
    // The sum guards against a record without any base. With an FSS base of 0, a PFR base of 8 000
    // and exempt contracts of 8 000 the answer is true; a PFR base of 9 000 makes it false.
    const Money all = R[EsnRec::PeriodBudgetBase] + R[EsnRec::PeriodPfrBase] +
                      R[EsnRec::PeriodMedicalBase] + R[EsnRec::PeriodFssBase];
    return all > Money() && R[EsnRec::PeriodFssBase].isZero() &&
           R[EsnRec::PeriodPfrBase] == R[EsnRec::PeriodExemptCivil] &&
           !R[EsnRec::PeriodExemptCivil].isZero();
}

QString wholeRoubles(Money amount) {
    return amount.isZero() ? QString() : amount.toString(0);
}

// The six variables of a row: the three bases, then the three counts.
constexpr std::array<const char*, 6> kVariablePrefixes{"base3",     "base4",     "base5",
                                                       "srchisl14", "srchisl15", "srchisl16"};

QString variableName(int prefix, int row) {
    return QLatin1String(kVariablePrefixes[prefix]) + QString::number(row);
}

QString roundedCount(double count) {
    const double rounded = std::nearbyint(count);  // halves to even
    return rounded == 0 ? QString() : QString::number(static_cast<qint64>(rounded));
}

}  // namespace

void AddEsnBracketsChisl(EsnBracketTable& table, const TRecOneMesESN& R, std::int32_t LastMonth,
                         bool earlyYear) {
    if (LastMonth <= 0) {
        return;
    }
    // Without a headcount share the bases are still added, but no person is counted.
    const bool counted = headShare(R, LastMonth) != 0;
    const Money exempt = earlyYear ? R[EsnRec::PeriodExemptInvalid] : Money();
    const double person = counted ? 1 : 0;
    const double fssPerson = counted && !onlyCivilContracts(R) ? 1 : 0;

    addToColumn(table, {&TEsnBracket::BaseFB, &TEsnBracket::ChisFB},
                R[EsnRec::PeriodBudgetBase] + exempt, person);
    addToColumn(table, {&TEsnBracket::BaseFSS, &TEsnBracket::ChisFSS},
                R[EsnRec::PeriodFssBase] + exempt, fssPerson);
    addToColumn(table, {&TEsnBracket::BaseOMS, &TEsnBracket::ChisOMS},
                R[EsnRec::PeriodMedicalBase] + exempt, person);
}

void AddEsnBracketsChisl(TRecOneMesESN R, std::int32_t LastMonth) {
    AddEsnBracketsChisl(EsnBrackets, R, LastMonth, IsYearBefore2005(OtchGodYear()));
}

void SetEsnBracketVariables(const EsnBracketTable& table, report::Variables& variables) {
    for (int k = 1; k <= EsnBracketTable::kRows; ++k) {
        const TEsnBracket& row = table[k];
        // The order of these texts must match kVariablePrefixes, because the loop below pairs them
        // by index.
        const QString texts[] = {wholeRoubles(row.BaseFB),  wholeRoubles(row.BaseFSS),
                                 wholeRoubles(row.BaseOMS), roundedCount(row.ChisFB),
                                 roundedCount(row.ChisFSS), roundedCount(row.ChisOMS)};
        for (int v = 0; v < int(kVariablePrefixes.size()); ++v) {
            variables.set(variableName(v, k), texts[v]);
        }
    }
}

QStringList EsnBracketVariableNames() {
    QStringList names;
    for (int k = 1; k <= EsnBracketTable::kRows; ++k) {
        for (int v = 0; v < int(kVariablePrefixes.size()); ++v) {
            names << variableName(v, k);
        }
    }
    return names;
}

QString EsnBracketObjectName(const QString& variable) {
    for (const char* fund : {"14", "15", "16"}) {
        const QString total =
            QStringLiteral("srchisl") + QLatin1String(fund) + QStringLiteral("11");
        // Only the total row is renamed: "srchisl1411" gives "srchisle1411", while "srchisl141" of
        // row 1 comes back unchanged.
        if (variable.compare(total, Qt::CaseInsensitive) == 0) {
            return QStringLiteral("srchisle") + QLatin1String(fund) + QStringLiteral("11");
        }
    }
    return variable;
}

}  // namespace melta
