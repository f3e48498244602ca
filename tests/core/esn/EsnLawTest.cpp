// The law's periods and the regression rule, on both sides of each change.
#include "core/EsnLaw.h"
#include "core/LawPeriod.h"

#include <gtest/gtest.h>

using namespace melta;

TEST(LawPeriod, TheYearsLastDigitTellsThePeriods) {
    const struct {
        int year;
        bool before2005;
    } cases[] = {{2000, true}, {2004, true}, {2005, false}, {2009, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsYearBefore2005(c.year), c.before2005) << c.year;
    }
}

TEST(EsnLaw, RegressionLeavesOutTheHighestEarners) {
    const struct {
        double average;
        std::int64_t excluded;
    } cases[] = {
        {30, 9},     // up to 30 persons: 30 %
        {30.01, 3},  // above: 10 %
        {31, 3},     // 3.1 to the nearest
        {15, 4},     // 4.5: a half to the even neighbour
        {0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegressionExcludedPersons(c.average), c.excluded) << c.average;
    }
}
