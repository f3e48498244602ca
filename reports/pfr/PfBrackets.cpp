#include "reports/pfr/PfBrackets.h"

#include "core/EsnLaw.h"
#include "core/MesESN.h"

#include <stdexcept>

namespace melta {

PfBracketTable PfBrackets;

namespace {

// The intervals above the first that split the base: from `from` roubles on a person goes
// to `row`, the first `fixed` roubles of the base to row + 1 and the rest to row + 2.
struct Interval {
    Money from;
    Money fixed;
    int row;
};
constexpr Interval intervalFrom(int upperRoubles, int row) {
    return {Money::fromInt(upperRoubles + 1), Money::fromInt(upperRoubles), row};
}
constexpr std::array<Interval, 2> kSplitIntervals{{
    intervalFrom(kEsnFormIntervals.upperRoubles[1], 5),
    intervalFrom(kEsnFormIntervals.upperRoubles[0], 2),
}};
constexpr Money kTopFrom = Money::fromInt(kEsnFormIntervals.upperRoubles[2] + 1);
constexpr int kFirstRow = 1;
constexpr int kTopRow = 8;
constexpr int kTotalRow = 9;

struct PersonFigures {
    Money base;    // B
    Money noVmen;  // D = B - X
    Money sumStr;  // S
    Money sumNak;  // N
    double count;  // P
};

void addFull(TPfBracket& row, int g, const PersonFigures& p) {
    row.Base[g] += p.base;
    row.NoVmen[g] += p.noVmen;
    row.SumStr[g] += p.sumStr;
    row.SumNak[g] += p.sumNak;
    row.Chis[g] += p.count;
}

// The first `fixed` roubles to `first`, the rest of the base to `rest`; the imputed-income
// free part is split at the same limit.
void addSplit(TPfBracket& first, TPfBracket& rest, int g, const PersonFigures& p, Money fixed) {
    const bool above = p.noVmen > fixed;
    first.Base[g] += fixed;
    first.NoVmen[g] += above ? fixed : p.noVmen;
    first.Chis[g] += p.count;
    rest.Base[g] += p.base - fixed;
    rest.NoVmen[g] += above ? p.noVmen - fixed : Money();
}

}  // namespace

void AddPfBrackets(PfBracketTable& table, const TRecOneMesESN& R, std::int32_t MonthCount,
                   std::int32_t Group) {
    if (Group < 0 || Group >= PfBracketTable::kGroups) {
        throw std::out_of_range("pension age group outside 0..2");
    }
    if (MonthCount == 0) {
        return;
    }
    const PersonFigures p{R[EsnRec::PeriodPfrBase],
                          R[EsnRec::PeriodPfrBase] - R[EsnRec::PeriodExemptImputed],
                          R[EsnRec::PeriodPfrInsurance], R[EsnRec::PeriodPfrFunded],
                          R[EsnRec::PeriodPfrBase].isZero() ? 0.0 : 1.0};
    const int g = Group;

    int row = p.base >= kTopFrom ? kTopRow : kFirstRow;
    if (row != kTopRow) {
        for (const Interval& interval : kSplitIntervals) {
            if (p.base >= interval.from) {
                row = interval.row;
                addSplit(table[row + 1], table[row + 2], g, p, interval.fixed);
                break;
            }
        }
    }
    addFull(table[row], g, p);
    addFull(table[kTotalRow], g, p);
}

void AddPfBrackets(const TRecOneMesESN& R, std::int32_t MonthCount, std::int32_t Group) {
    AddPfBrackets(PfBrackets, R, MonthCount, Group);
}

}  // namespace melta
