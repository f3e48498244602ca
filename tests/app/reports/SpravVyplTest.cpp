// The rows of "Справка по выплатам, налогам и сборам" from hand-worked records, and the line
// of a row.
#include "app/reports/SpravVypl.h"

#include "core/MesESN.h"

#include <gtest/gtest.h>

using namespace melta;

namespace {

// Feeds hand-made records through the statement's calculation and compares single rows with sums
// worked out by hand. worker() supplies a plain person whom each test alters; run() adds the
// people one by one to their column and then finishes the rows, the order the calculation needs.
// Rows are indexed by their number in the statement and then by column: main, other and all. The
// last test checks only how one row is printed.
Money m(long double roubles) {
    return Money::fromDouble(roubles);
}

// Both records start at zero, so a test sets just the figures that matter to it.
struct Records {
    TRecOneMesNDFL ndfl{};
    TRecOneMesESN esn{};
};

// Income 10 000, budget tax 2 000, PFR 1 000 + 400, FSS 320, FFOMS 20, TFOMS 340.
Records worker() {
    using namespace EsnRec;
    Records r;
    r.ndfl.Doxod = m(10000);
    r.ndfl.DoxIs = m(1300);
    r.esn[PeriodIncome] = m(10000);
    r.esn[PeriodFssBase] = m(10000);
    r.esn[PeriodBudgetTax] = m(2000);
    r.esn[PeriodPfrInsurance] = m(1000);
    r.esn[PeriodPfrFunded] = m(400);
    r.esn[PeriodFssTax] = m(320);
    r.esn[PeriodFfomsTax] = m(20);
    r.esn[PeriodTfomsTax] = m(340);
    return r;
}

SpravVyplRows run(const QList<std::pair<SpravVyplColumn, Records>>& persons, int year) {
    // Zeroed first, because SpravVyplAdd accumulates into the rows from person to person.
    SpravVyplRows rows{};
    SpravVyplSettings s;
    s.year = year;
    for (const auto& [column, r] : persons)
        SpravVyplAdd(rows, column, r.ndfl, r.esn, s);
    // Called once after the last person, since the rows made from other rows need the complete
    // sums.
    SpravVyplFinish(rows);
    return rows;
}

}  // namespace

TEST(SpravVypl, RowsOfTheBudgetOnBothSidesOf2005) {
    using namespace EsnRec;
    Records disabled = worker();
    disabled.esn[PeriodExemptInvalid] = m(5000);
    Records imputed = worker();
    imputed.esn[PeriodExemptImputed] = m(3000);
    imputed.esn[PeriodPfrImputedInsurance] = m(100);
    imputed.esn[PeriodPfrImputedFunded] = m(50);
    imputed.esn[PeriodReliefBudget] = m(70);
    struct Case {
        const char* name;
        Records r;
        int year;
        long double row14, row25, row19, row26;
    } cases[] = {
        // 2004, nothing exempt: row 14 is the budget tax, row 25 blank, 19 = 14 - 26.
        {"2004 plain", worker(), 2004, 2000, 0, 600, 1400},
        // 2004, P = 5000: 0.5 * 2000 + 1000 + 400 + 0.14 * 5000 = 3100; 25 = 700.
        {"2004 disabled", disabled, 2004, 3100, 700, 1000, 1400},
        // 2005: 2000 + 1400 + 70 - 150 = 3320; 19 is the budget tax itself.
        {"2005 imputed", imputed, 2005, 3320, 70, 2000, 1250},
        {"2005 plain", worker(), 2005, 3400, 0, 2000, 1400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SpravVyplRows rows = run({{kColMain, c.r}}, c.year);
        EXPECT_EQ(rows[14][kColMain], m(c.row14));
        EXPECT_EQ(rows[25][kColMain], m(c.row25));
        // In 2004 this is row 14 less rows 25 and 26: for the disabled person 3100 - 700 - 1400 =
        // 1000.
        EXPECT_EQ(rows[19][kColMain], m(c.row19));
        // The PFR parts, 1000 + 400, less the shares on imputed income: 1400 - 100 - 50 = 1250 in
        // the 2005 case.
        EXPECT_EQ(rows[26][kColMain], m(c.row26));
        // The one person is in the main column, so the total must equal it and the other column
        // must stay zero.
        EXPECT_EQ(rows[14][kColAll], rows[14][kColMain]);
        EXPECT_TRUE(rows[14][kColOther].isZero());
    }
}

TEST(SpravVypl, SumRowsFollowTheRunningTotalsOfEachColumn) {
    Records a = worker();
    a.ndfl.Divid = m(500);
    a.ndfl.NadIs = m(30);
    Records b = worker();
    b.ndfl.Vigod = m(200);
    b.ndfl.PriIs = m(70);
    b.esn[EsnRec::PeriodExemptBenefit] = m(120);
    // Two people share the other column, so its rows show that amounts are added up and not
    // overwritten.
    const SpravVyplRows rows = run({{kColMain, a}, {kColOther, b}, {kColOther, worker()}}, 2004);
    EXPECT_EQ(rows[3][kColMain], m(10500));
    // Two incomes of 10000 and the Vigod of 200.
    EXPECT_EQ(rows[3][kColOther], m(20200));
    EXPECT_EQ(rows[10][kColOther], m(1300 * 2 + 70));
    EXPECT_EQ(rows[13][kColOther], m(2800));
    // Each person gives 2000 - 1400 = 600, as in the plain 2004 case.
    EXPECT_EQ(rows[19][kColOther], m(1200));
    // Two FSS taxes of 320 less the benefit of 120, which gives the 520 used in the sums below.
    EXPECT_EQ(rows[23][kColOther], m(640 - 120));
    // 13 + 19 + 23 + 16 + 17.
    EXPECT_EQ(rows[18][kColOther], m(2800 + 1200 + 520 + 40 + 680));
    // The accident contributions: 0.2 % of the FSS base.
    EXPECT_EQ(rows[30][kColOther], m(40));
    // 10 + 13 + 16 + 17 + 19 + 23 + 30.
    EXPECT_EQ(rows[40][kColOther], m(2670 + 2800 + 40 + 680 + 1200 + 520 + 40));
    // Starts at 1 because rows are addressed by their printed number; element 0 is not checked.
    for (int row = 1; row <= 40; ++row)
        EXPECT_EQ(rows[std::size_t(row)][kColAll],
                  rows[std::size_t(row)][kColMain] + rows[std::size_t(row)][kColOther]);
}

TEST(SpravVypl, AccidentBaseOfDisabledPersonsBearsTheirShare) {
    Records r = worker();
    r.esn[EsnRec::PeriodExemptInvalid] = m(5000);
    r.esn[EsnRec::PeriodExemptProfit] = m(1000);
    // 2004: (10000 + 1000 + 5000 - 2000) * 0.2 % = 28; 2005: (11000 - 2000) * 0.2 % = 18.
    EXPECT_EQ(run({{kColMain, r}}, 2004)[30][kColMain], m(28));
    // The record is the same in both calls, so the year alone decides whether the 5000 counts: the
    // base is 14000 in 2004 and 9000 in 2005.
    EXPECT_EQ(run({{kColMain, r}}, 2005)[30][kColMain], m(18));
}

TEST(SpravVypl, RowLineIs64CharactersWithBlankZeros) {
    const QString line = SpravVyplRow(QStringLiteral("Доходы"), {m(12500), Money(), m(12500)});
    EXPECT_EQ(line,
              QStringLiteral("| Доходы...................|   12500.00|           |   12500.00|"));
    // 2 characters of frame, 25 of label and a bar make 28; three amounts of 11 with a bar each
    // add 36.
    EXPECT_EQ(line.size(), 64);
    // A label longer than 25 characters is cut there, so the bars stay in line, and the empty sums
    // print as blanks.
    EXPECT_EQ(SpravVyplRow(QStringLiteral("Подлежит уплате ПФР (с+н) и еще"), {}),
              QStringLiteral("| Подлежит уплате ПФР (с+н)|           |           |           |"));
}
