// The variables of the auxiliary NDFL reports for one person, from hand-worked records.
#include "app/reports/VspNDFL.h"

#include <gtest/gtest.h>

using namespace melta;

namespace {

// Shortens the amounts in the test records, which are given in roubles.
Money m(long double roubles) {
    return Money::fromDouble(roubles);
}

QVariant var(const VspVars& vars, const char* name) {
    for (const auto& [n, v] : vars)
        if (n == QLatin1String(name))
            return v;
    ADD_FAILURE() << name;
    return {};
}

}  // namespace

// In the first two cases the debt is (1300 - 1200) + (50 - 30) = 120, and the flag decides whether
// it goes to Vzisk or Ostatok. With 300 carried over, dolg_past is -300 and dolg_now 300, so
// nothing remains for either. An overpayment of 100 stays in Ostatok as -100 although the flag is
// set.
TEST(VspNDFL, DebtsAndWhereTheyGo) {
    const struct {
        const char* name;
        bool vzisk;
        long double computed, withheld, divComputed, divWithheld, carried;
        long double past, now, res, passed, left;
    } cases[] = {
        // A debt of 120.00 passed to the inspectorate, or left in the organisation.
        {"debt passed", true, 1300, 1200, 50, 30, 0, 0, 120, 120, 120, 0},
        {"debt kept", false, 1300, 1200, 50, 30, 0, 0, 120, 120, 0, 120},
        // The carry-over of 300 from the previous year lowers the debt.
        {"carry-over", true, 1300, 1000, 0, 0, 300, -300, 300, 0, 0, 0},
        {"overpaid", true, 1000, 1100, 0, 0, 0, 0, -100, -100, 0, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VspCard card;
        card.vziskGni = c.vzisk;
        // The braces zero the record, so the fields that a case does not fill add nothing to the
        // sums.
        TRecOneMesNDFL r{};
        r.DoxIs = m(c.computed);
        r.DoxYd = m(c.withheld);
        r.NadIs = m(c.divComputed);
        r.NadYd = m(c.divWithheld);
        r.PriIs = m(999);  // the material benefit is no part of the debt
        const VspVars v = VspPersonVars(VspReport::VspomNalogi, card, r, m(c.carried));
        EXPECT_DOUBLE_EQ(var(v, "dolg_past").toDouble(), double(c.past));
        EXPECT_DOUBLE_EQ(var(v, "dox_dolg").toDouble(), double(c.computed - c.withheld));
        EXPECT_DOUBLE_EQ(var(v, "div_dolg").toDouble(), double(c.divComputed - c.divWithheld));
        EXPECT_DOUBLE_EQ(var(v, "dolg_now").toDouble(), double(c.now));
        EXPECT_DOUBLE_EQ(var(v, "dolg_res").toDouble(), double(c.res));
        EXPECT_DOUBLE_EQ(var(v, "Vzisk").toDouble(), double(c.passed));
        EXPECT_DOUBLE_EQ(var(v, "Ostatok").toDouble(), double(c.left));
    }
}

// The amounts in the record all differ, so a variable filled from the wrong field shows up as a
// wrong number.
TEST(VspNDFL, PersonFieldsAndTheIncomeReport) {
    // The card is filled by position, so the order of its fields matters here. The true is man,
    // which the test later clears to get the other letter.
    VspCard card{QStringLiteral("12"),
                 QStringLiteral("ИВАНОВ"),
                 QStringLiteral("ИВАН"),
                 QStringLiteral("ИВАНОВИЧ"),
                 QDate(1948, 3, 12),
                 true,
                 false};
    TRecOneMesNDFL r{};
    r.Doxod = m(10400);
    r.DoxObl = m(10000);
    r.DoxIs = m(1300);
    r.Vigod = m(500);
    r.Imush = m(7);
    VspVars v = VspPersonVars(VspReport::VspomNDFL, card, r, Money());
    EXPECT_EQ(var(v, "Pol").toString(), QStringLiteral("Пол: M"));
    // Position 5 is the letter after "Пол: ". The Latin and the Cyrillic M look alike, so the code
    // of the character is checked separately.
    EXPECT_EQ(var(v, "Pol").toString().at(5), QLatin1Char('M'));  // the Latin letter
    EXPECT_EQ(var(v, "DatR").toString(), QStringLiteral("12.03.1948"));
    EXPECT_EQ(var(v, "Fam").toString(), QStringLiteral("ИВАНОВ"));
    EXPECT_DOUBLE_EQ(var(v, "dox_obl").toDouble(), 10000);
    EXPECT_DOUBLE_EQ(var(v, "MatV").toDouble(), 500);
    EXPECT_DOUBLE_EQ(var(v, "Imy").toDouble(), 7);
    card.man = false;
    // The variables are a snapshot of the card, so they have to be built again after man has
    // changed.
    v = VspPersonVars(VspReport::VspomNDFL, card, r, Money());
    EXPECT_EQ(var(v, "Pol").toString(), QStringLiteral("Пол: Ж"));
    // Covers both reports: a variable must be blank text or read as the number 0.
    for (VspReport report : {VspReport::VspomNDFL, VspReport::VspomNalogi})
        for (const auto& [name, value] : VspEmptyVars(report))
            EXPECT_TRUE(value.toString().isEmpty() || value.toDouble() == 0) << name.toStdString();
    // The text begins at the month number. The "с" in front of it on the printed page is not part
    // of this result.
    EXPECT_EQ(VspPeriod(1, 12, QStringLiteral("2004")), QStringLiteral("1 по 12 месяц 2004 года"));
}
