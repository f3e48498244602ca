/*
 * Checks the simple form's figures on handmade records at two levels. AddEsnBrackets is called
 * directly on period bases to see which interval rows a person falls into, and AvEsnNFigures is
 * fed whole persons through addPerson, closed with finish, and only then read through line or
 * writeVariables. The expected texts keep kopecks, so rounding shows in them.
 */
#include "EsnRecords.h"

#include "core/MesESN.h"
#include "platform/report/Variables.h"
#include "reports/esn/AvEsnNFigures.h"

#include <gtest/gtest.h>

using namespace melta;
using test::EsnPay;

namespace {

Money rub(std::int64_t whole) {
    return Money::fromInt(whole);
}

// Puts one base into all four period bases and the exemption beside it, not inside it; every other
// field stays zero.
TRecOneMesESN bases(Money budget, Money exempt) {
    TRecOneMesESN R{};
    R[EsnRec::PeriodBudgetBase] = R[EsnRec::PeriodPfrBase] = R[EsnRec::PeriodMedicalBase] =
        R[EsnRec::PeriodFssBase] = budget;
    R[EsnRec::PeriodExemptInvalid] = exempt;
    return R;
}

AvEsnNPerson person(const EsnPay& pay, int lastMonth) {
    AvEsnNPerson p;
    // Capped at the month the person left. For a leaver of month 4 and lastMonth 6 the record is
    // made for month 4, so its month fields hold April; esnRecord for month 6 would leave them
    // zero.
    p.period = test::esnRecord(pay, std::min(lastMonth, pay.lastMonth));
    for (int m = 0; m < 3; ++m) {
        // The quarter's months are lastMonth - 2 to lastMonth, so 6 gives 4, 5 and 6. Months after
        // the person left are not filled in.
        if (lastMonth - 2 + m <= pay.lastMonth) {
            p.months[m] = test::esnRecord(pay, lastMonth - 2 + m);
        }
    }
    return p;
}

}  // namespace

// The simple form's intervals: rows 2, 5, 8 without the exemption, the rows below them
// adding up to them; the key that chooses the row includes it.
TEST(AvEsnNFigures, IntervalsOfTheSimpleForm) {
    // The second case shows the key at work: 90 000 + 20 000 = 110 000 chooses row 2, though the
    // base alone is below 100 000. The split then takes the exemption off the limit: 100 000 - 20
    // 000 = 80 000 fixed, and 90 000 - 80 000 = 10 000 above it.
    struct Case {
        const char* name;
        Money base, exempt;
        int row;
        Money inRow, fixedPart, abovePart;
    } cases[] = {
        {"100 000.50, no exemption",
         Money::fromRaw(1000005000),
         {},
         1,
         Money::fromRaw(1000005000),
         {},
         {}},
        {"90 000 with 20 000 exempt", rub(90000), rub(20000), 2, rub(90000), rub(80000),
         rub(10000)},
        {"exactly 300 001", rub(300001), {}, 5, rub(300001), rub(300000), rub(1)},
        {"700 000", rub(700000), {}, 8, rub(700000), rub(600000), rub(100000)},
    };
    for (const Case& c : cases) {
        EsnBracketTable t;
        AddEsnBrackets(t, bases(c.base, c.exempt), 3);
        EXPECT_EQ(t[c.row].BaseFB, c.inRow) << c.name;
        EXPECT_EQ(t[c.row].ChisFB, 1) << c.name;
        EXPECT_EQ(t[11].BaseFB, c.base) << c.name;
        // Row 1 has no split. In the others the head is counted with the fixed part and not again
        // with the part above.
        if (c.row > 1) {
            EXPECT_EQ(t[c.row + 1].BaseFB, c.fixedPart) << c.name;
            EXPECT_EQ(t[c.row + 1].ChisFB, 1) << c.name;
            EXPECT_EQ(t[c.row + 2].BaseFB, c.abovePart) << c.name;
            EXPECT_EQ(t[c.row + 2].ChisFB, 0) << c.name;
        }
    }
    EsnBracketTable t;
    TRecOneMesESN contract = bases(rub(5000), {});
    // A civil contract has no FSS base, so the person must be missing from the FSS head count
    // alone.
    contract[EsnRec::PeriodFssBase] = Money();
    contract[EsnRec::PeriodExemptCivil] = rub(5000);
    AddEsnBrackets(t, contract, 3);
    EXPECT_EQ(t[1].ChisFB, 1);
    EXPECT_EQ(t[1].ChisFSS, 0);
    EXPECT_EQ(t[1].ChisOMS, 1);
    // Goes into the same table, where row 11 must still show one head: a call with 0 as its last
    // argument may not add a second.
    AddEsnBrackets(t, bases(rub(5000), {}), 0);
    EXPECT_EQ(t[11].ChisFB, 1);
}

TEST(AvEsnNFigures, DisabledPersonAndTwoDecimals) {
    EsnPay disabled{Money::fromRaw(80001000), Money::fromInt(2000), false, 1, 12,
                    test::kRates2004};  // 8 000.10 a month
    AvEsnNFigures f(3);
    f.addPerson(person(disabled, 3));
    f.finish();
    report::Variables v;
    f.writeVariables(v, QStringLiteral("2004"));
    // R[EsnRec::PeriodBudgetTax] = 3 x 2240.028 = 6720.084; R[EsnRec::PeriodPfrInsurance] +
    // R[EsnRec::PeriodPfrFunded] = 3 x 1120.014.
    EXPECT_EQ(v.text(QStringLiteral("a1")), QStringLiteral("30000.30"));
    EXPECT_EQ(v.text(QStringLiteral("a6")),
              QStringLiteral("6000.00"));  // G = R[EsnRec::PeriodExemptInvalid]
    EXPECT_EQ(v.text(QStringLiteral("a16")), QStringLiteral("6720.08"));  // 3360.04 + 3360.04
    EXPECT_EQ(v.text(QStringLiteral("a21")), QStringLiteral("3360.04"));  // PFR
    EXPECT_EQ(v.text(QStringLiteral("a26")),
              QStringLiteral("3360.04"));  // half of R[EsnRec::PeriodBudgetTax]
    EXPECT_EQ(v.text(QStringLiteral("a31")), QString());
    EXPECT_EQ(v.text(QStringLiteral("summ3")), QStringLiteral("30000.30"));
    EXPECT_EQ(v.text(QStringLiteral("mes1")), QStringLiteral("1"));
    EXPECT_EQ(v.text(QStringLiteral("mesc")), QStringLiteral("3 месяца"));
}

// A person who left in the first month of the quarter has no records for its other two
// months, and still counts in the head count of the months he worked.
TEST(AvEsnNFigures, PersonWhoLeftInTheFirstMonthOfTheQuarter) {
    EsnPay left{rub(3000), {}, false, 1, 4};
    EsnPay stays{rub(1000), {}};
    AvEsnNFigures f(6);
    f.addPerson(person(left, 6));
    f.addPerson(person(stays, 6));
    f.finish();
    // 3 000 + 1 000.
    EXPECT_EQ(f.line(3, 0), rub(4000));  // 0110 month 1: both
    EXPECT_EQ(f.line(4, 0), rub(1000));  // month 2: the one who stays
    EXPECT_EQ(f.line(2, 0), rub(6000));  // quarter
    // 4 x 3 000 + 6 x 1 000, the leaver's base being kept for the months worked.
    EXPECT_EQ(f.line(1, 0), rub(18000));
    report::Variables v;
    f.writeVariables(v, QStringLiteral("2005"));
    // April: (4 + 4) / 4 = 2; June: (4 + 6) / 6 = 1.67, 2.
    EXPECT_EQ(v.text(QStringLiteral("mes1")), QStringLiteral("2"));
    EXPECT_EQ(v.text(QStringLiteral("mes3")), QStringLiteral("2"));
}
