#pragma once
// Figures of the ESN law that the forms use beside the scales of TESN.DBF, each dated and with
// its source; the forms' formulas hold none of them. A change of law is a new dated row.

#include <array>
#include <cstdint>

namespace melta {

// The income intervals of the bracket tables of the ESN and PFR forms: "up to 100 000",
// "100 001 to 300 000", "300 001 to 600 000" and "above 600 000" roubles a person.
// Source: the forms of the ESN advance-payment calculation and declaration and of the PFR
// advance-payment calculation and declaration for 2004.
struct EsnFormIntervals {
    int firstYear = 0;
    std::array<int, 3> upperRoubles{};  // the upper bounds of the first three intervals
};
inline constexpr EsnFormIntervals kEsnFormIntervals{.firstYear = 2004,
                                                    .upperRoubles = {100000, 300000, 600000}};

// The tax on the payments to disabled persons that the 2004 ESN advance form shows as the
// exemption, by column: the federal budget (28 % less the PFR contributions' credit of half
// of it, art. 241 p. 1 and art. 243 p. 2), the FSS 4 %, the FFOMS 0.2 % and the TFOMS 3.4 %.
// Source: Tax Code art. 239 p. 1 pp. 1 and art. 241 p. 1 as in force in 2004.
struct EsnDisabledReliefRates {
    int firstYear = 0;
    std::array<long double, 4> rates{};  // budget, FSS, FFOMS, TFOMS
};
inline constexpr EsnDisabledReliefRates kEsnDisabledReliefRates{
    .firstYear = 2004, .rates = {0.28L * 0.5L, 0.04L, 0.002L, 0.034L}};

// The federal-budget rate of the personal ESN cards (28 %) and the share of the budget
// amounts that a card line with the disabled persons' benefit keeps (a half, the other half
// being the PFR contributions' credit).
// Source: Tax Code art. 241 p. 1 and art. 243 p. 2 as in force in 2004; the personal ESN card
// forms of the tax ministry's order of 27 July 2004.
struct EsnCardBudgetRate {
    int firstYear = 0;
    long double rate = 0;
    long double benefitShare = 0;
};
inline constexpr EsnCardBudgetRate kEsnCardBudgetRate{
    .firstYear = 2004, .rate = 0.28L, .benefitShare = 0.5L};

// The persons with the highest bases that the test of the right to the regressive scale leaves
// out: 10 % of the average headcount above 30 persons, else 30 %.
// Source: Tax Code art. 241 p. 2 as in force up to 2004.
struct EsnRegressionExclusion {
    int firstYear = 0;
    double headcountLimit = 0;
    double shareAbove = 0;  // of an average headcount above the limit
    double shareUpTo = 0;   // of one up to the limit
};
inline constexpr EsnRegressionExclusion kEsnRegressionExclusion{
    .firstYear = 2001, .headcountLimit = 30, .shareAbove = 0.1, .shareUpTo = 0.3};

// The persons left out for an average headcount, to the nearest whole person (a half to the
// even neighbour).
std::int64_t RegressionExcludedPersons(double averageHeadcount);

}  // namespace melta
