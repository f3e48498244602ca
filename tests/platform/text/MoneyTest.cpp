/*
 * Checks fixed-point money, where one raw unit is 0.0001. Text is parsed to raw units, products
 * and quotients are rounded to a unit, and three different roundings are pinned down: display,
 * multiplication and whole roubles.
 */
#include "platform/text/Money.h"

#include <gtest/gtest.h>

namespace melta {
namespace {

TEST(Money, ParseAndFormat) {
    struct Case {
        const char* text;
        std::int64_t raw;
        const char* shown;
    };
    // Display rounds halves away from zero: raw 50 shows 0.01 and -50 shows -0.01. A fifth decimal
    // is rounded on parsing, so 1.23456 gives 12346. Empty text is zero.
    const Case cases[] = {
        {"0", 0, "0.00"},           {"1234.56", 12345600, "1234.56"},
        {"-0.5", -5000, "-0.50"},   {" 12,3 ", 123000, "12.30"},
        {"0.005", 50, "0.01"},      {"-0.005", -50, "-0.01"},
        {"1.23456", 12346, "1.23"}, {"", 0, "0.00"},
    };
    for (const Case& c : cases) {
        const auto money = Money::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(money.has_value()) << c.text;
        EXPECT_EQ(money->raw(), c.raw) << c.text;
        EXPECT_EQ(money->toString(), QString::fromUtf8(c.shown)) << c.text;
    }
    for (const char* bad : {"abc", "1.2.3", "-", "12a", "99999999999999999999"}) {
        EXPECT_FALSE(Money::parse(QString::fromUtf8(bad)).has_value()) << bad;
    }
}

TEST(Money, ProductsRoundToTheUnitHalvesEven) {
    // 10 000 at 13 % gives 1 300.
    EXPECT_EQ((Money::fromInt(10000) * Money::parse(u"0.13").value()).toString(), "1300.00");
    // 0.0001 * 0.5 = 0.00005: half of the unit goes to the even neighbour (0).
    EXPECT_EQ((Money::fromRaw(1) * Money::parse(u"0.5").value()).raw(), 0);
    // 1.5 units go to the even neighbour, 2.
    EXPECT_EQ((Money::fromRaw(3) * Money::parse(u"0.5").value()).raw(), 2);
    EXPECT_EQ((Money::fromInt(10) / Money::fromInt(3)).raw(), 33333);
    // Dividing by zero gives zero and does not throw.
    EXPECT_EQ((Money::fromInt(10) / Money()).raw(), 0);
}

}  // namespace
}  // namespace melta

namespace melta {
namespace {

TEST(Money, WholeRoublesRoundHalvesUp) {
    struct Case {
        std::int64_t raw;
        std::int32_t roubles;
    };
    // Halves go towards plus infinity: 2.5 gives 3, but -2.5 gives -2. The last two rows are the
    // outermost amounts that still round into 32 bits; 2147483647.5 would become 2147483648 and
    // throws.
    const Case cases[] = {
        {25000, 3},
        {24999, 2},
        {-25000, -2},
        {-25001, -3},
        {0, 0},
        {15000, 2},
        {-4999, 0},
        {-5000, 0},
        {-5001, -1},
        {21474836474999, 2147483647},
        {-21474836485000, -2147483648LL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurrToRub(Money::fromRaw(c.raw)), c.roubles) << c.raw;
    }
    EXPECT_THROW(CurrToRub(Money::fromRaw(21474836475000)), AmountRangeError);
    EXPECT_THROW(CurrToRub(Money::fromInt(-3000000000LL)), AmountRangeError);
    try {
        CurrToRub(Money::fromInt(3000000000LL));
    } catch (const AmountRangeError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Сумма 3000000000.00 вне допустимого диапазона."));
    }
}

}  // namespace
}  // namespace melta
