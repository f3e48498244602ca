#pragma once
// PfBrackets: the PFR contribution base of the reporting period split over the intervals of
// the regressive scale and over the three pension age groups, with the contributions and
// the headcount of each interval. The builders add each person's period record once
// (AddPfBrackets) and turn the rows into report variables themselves. The table starts
// zeroed with the process and is never cleared: one report per run. Choosing the persons
// and their age group (PensAgeGroup) is the caller's. The interval limits are those of the
// form (100 001 / 300 001 / 600 001 roubles), not the contribution scale of T_PFR.DBF.
//
// | row | holds                                                          |
// |-----|----------------------------------------------------------------|
// | 1   | persons with a base B below 100 001 roubles                    |
// | 2   | B from 100 001 to below 300 001, their whole figures           |
// | 3   | the same persons, the first 100 000 of the base                |
// | 4   | the same persons, the part of the base above 100 000           |
// | 5   | B from 300 001 to below 600 001, their whole figures           |
// | 6   | the same persons, the first 300 000 of the base                |
// | 7   | the same persons, the part of the base above 300 000           |
// | 8   | B of 600 001 and more                                          |
// | 9   | all persons                                                    |
//
// Rows 3, 4, 6 and 7 get no contributions; rows 4 and 7 no count.

#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <array>
#include <cstdint>

namespace melta {

// Each field over the age groups 0, 1, 2 (named "52", "53", "67" by the form).
struct TPfBracket {
    std::array<Money, 3> Base{};  // PFR base of the period, PeriodPfrBase
    // The base less its imputed-income part, PeriodPfrBase - PeriodExemptImputed.
    std::array<Money, 3> NoVmen{};
    std::array<Money, 3> SumStr{};  // insurance part of the period, PeriodPfrInsurance
    std::array<Money, 3> SumNak{};  // funded part of the period, PeriodPfrFunded
    std::array<double, 3> Chis{};   // persons
};

// Nine rows, numbered 1..9.
class PfBracketTable {
public:
    static constexpr int kRows = 9;
    static constexpr int kGroups = 3;

    TPfBracket& operator[](int row) { return rows_.at(row - 1); }
    const TPfBracket& operator[](int row) const { return rows_.at(row - 1); }
    void clear() { rows_ = {}; }

private:
    std::array<TPfBracket, kRows> rows_{};
};

// The table of the one form that a run builds.
extern PfBracketTable PfBrackets;

// Adds one person's period record R (after OneMenChisl) for the report period ending with
// month MonthCount (0 adds nothing) in age group Group. A group outside 0..2 is a fault of
// the caller: std::out_of_range, the table unchanged.
void AddPfBrackets(PfBracketTable& table, const TRecOneMesESN& R, std::int32_t MonthCount,
                   std::int32_t Group);
// The same into PfBrackets.
void AddPfBrackets(const TRecOneMesESN& R, std::int32_t MonthCount, std::int32_t Group);

}  // namespace melta
