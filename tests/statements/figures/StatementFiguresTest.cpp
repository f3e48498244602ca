// The figures of the statements, cash orders, certificate and payslips, from records built
// here, without the library and without a screen.
#include "statements/KvitokRows.h"
#include "statements/NumTools.h"
#include "statements/StatementFigures.h"

#include <gtest/gtest.h>

namespace melta {
namespace {

// Money keeps four decimal places in an integer, as the raw values below show: 3333333 stands for
// 333.3333.
Money rub(double value) {
    return Money::fromDouble(value);
}

// The range starts at the later of the two first months and ends at the earlier of the two last
// ones. For conditions 1 to 12 and work from 6 to 12 that gives 6 to 12. When the start passes the
// end the range is empty, yet both bounds keep their computed values, such as 7 and 5, so callers
// have to ask isEmpty() instead of looking for a zero.
TEST(StatementFigures, MonthRangeIsTheConditionsNarrowedToTheMonthsOfWork) {
    struct Case {
        int start, last, dataIn, lastDox;
        int first, end;
        bool empty;
    };
    const Case cases[] = {
        {1, 12, 1, 12, 1, 12, false},   // worked the whole year
        {3, 5, 1, 12, 3, 5, false},     // the conditions alone
        {1, 12, 6, 12, 6, 12, false},   // hired in June
        {1, 12, 1, 4, 1, 4, false},     // last income in April
        {1, 12, 13, 12, 13, 12, true},  // hired after the year
        {7, 12, 1, 5, 7, 5, true},      // no income in the conditions
    };
    for (const Case& c : cases) {
        const MonthRange r = PersonMonthRange(c.start, c.last, c.dataIn, c.lastDox);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.last, c.end);
        EXPECT_EQ(r.isEmpty(), c.empty);
        // An empty range counts 0 months. The plain formula would give 5 - 7 + 1 = -1 for the last
        // case, which is why the empty one is set apart.
        EXPECT_EQ(r.months(), c.empty ? 0 : c.end - c.first + 1);
    }
}

// Each part is trimmed before its first letter is taken, so " МАРИЯ" gives "М" and not a blank. A
// missing name or patronymic leaves its dot standing, and three empty parts still give the two
// dots with their blanks.
TEST(StatementFigures, SurnameAndInitials) {
    EXPECT_EQ(SurnameInitials("ИВАНОВ", "ИВАН", "ПЕТРОВИЧ"), "ИВАНОВ И. П.");
    EXPECT_EQ(SurnameInitials("ПЕТРОВА  ", " МАРИЯ", "СЕРГЕЕВНА "), "ПЕТРОВА М. С.");
    EXPECT_EQ(SurnameInitials("СИДОРОВ", "", ""), "СИДОРОВ . .");
    EXPECT_EQ(SurnameInitials("", "", ""), " . .");
}

// The last day follows the Gregorian leap rule: 2000 is divisible by 400 and has 29 February,
// while 1900 is divisible by 100 only and ends on the 28th. Day numbers count from 30 December
// 1899 as day 0, so 1 is the 31st.
TEST(StatementFigures, DatesOfTheReportPeriodAndTheDocument) {
    EXPECT_EQ(DateStartText(3, "2004"), "01.03.2004");
    EXPECT_EQ(DateStartText(12, "2003"), "01.12.2003");
    struct Case {
        int month;
        const char* year;
        const char* fin;
    };
    const Case cases[] = {{2, "2004", "29.02.2004"}, {2, "2003", "28.02.2003"},
                          {2, "2000", "29.02.2000"}, {2, "1900", "28.02.1900"},
                          {4, "2004", "30.04.2004"}, {12, "2004", "31.12.2004"},
                          {1, "2005", "31.01.2005"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DateFinText(c.month, c.year), c.fin) << c.month << " " << c.year;
    }
    EXPECT_EQ(DateOfDayNumber(1), QDate(1899, 12, 31));
    EXPECT_EQ(DateOfDayNumber(38047), QDate(2004, 3, 1));
}

// The accruals are 10000 + 500 + 300 + 200 = 11000 and the tax is 1300 + 45 + 105 = 1450. With
// 1000 withheld the pay is 11000 - 1450 - 1000 = 8550. DoxMes and DoxObl are filled with large
// amounts so that adding either by mistake would show at once.
TEST(StatementFigures, StatementRowAddsTheAccrualsAndClipsThePayAtZero) {
    TRecOneMesNDFL r{};
    r.Doxod = rub(10000);
    r.Divid = rub(500);
    r.Vigod = rub(300);
    r.DoxNeOpn = rub(200);
    r.DoxYd = rub(1300);
    r.NadYd = rub(45);
    r.PriYd = rub(105);
    r.DoxMes = rub(99999);  // a month figure, not a range one
    r.DoxObl = rub(77777);
    const VedomFigures f = CalcVedomFigures(r, rub(1000));
    EXPECT_EQ(f.nach, rub(11000));
    EXPECT_EQ(f.ndfl, rub(1450));
    EXPECT_EQ(f.yder, rub(1000));
    EXPECT_EQ(f.inHand, rub(8550));

    // Withholdings above the accruals less the tax: nothing to pay, nothing negative.
    const VedomFigures over = CalcVedomFigures(r, rub(9550.01));
    // Accruals less tax leave 9550, so 9550.01 withheld would give -0.01. The pay becomes a plain
    // zero, which the words on the next line need, because SumToPropis drops the sign and would
    // otherwise print one kopeck.
    EXPECT_EQ(over.inHand, Money());
    EXPECT_EQ(SumToPropis(over.inHand), "Ноль рублей 00 коп.");
    // The exact boundary: 11000 - 1450 - 9550 is zero by subtraction, without the limit coming
    // into play.
    const VedomFigures exact = CalcVedomFigures(r, rub(9550));
    EXPECT_EQ(exact.inHand, Money());

    // No income in the range: a row of zeros.
    const VedomFigures none = CalcVedomFigures(TRecOneMesNDFL{}, Money());
    EXPECT_EQ(none.nach, Money());
    EXPECT_EQ(none.inHand, Money());
}

// The pay goes straight from the row's figures into words, with no rounding to whole roubles: the
// 50 kopecks survive as digits after the words.
TEST(StatementFigures, CashOrderWordsOfThePay) {
    TRecOneMesNDFL r{};
    r.Doxod = rub(1234.50);
    const VedomFigures f = CalcVedomFigures(r, Money());
    EXPECT_EQ(f.inHand, rub(1234.50));
    EXPECT_EQ(SumToPropis(f.inHand), "Одна тысяча двести тридцать четыре рублей 50 коп.");
}

// The total takes Doxod and leaves DoxNeOpn out; the clear total takes the tax off, 3000 - 390 =
// 2610. Averages divide by the months of the range, both ends included: 3 to 5 is three months,
// giving 1000 and 870.
TEST(StatementFigures, CertificateTotalsAndAverages) {
    TRecOneMesNDFL r{};
    r.Doxod = rub(3000);
    r.DoxYd = rub(390);
    r.DoxNeOpn = rub(5000);  // not in the certificate
    const SrZplFigures three = CalcSrZplFigures(r, {3, 5});
    EXPECT_EQ(three.itogo, rub(3000));
    EXPECT_EQ(three.itogoClear, rub(2610));
    EXPECT_EQ(three.srZpl, rub(1000));
    EXPECT_EQ(three.srZplClear, rub(870));

    TRecOneMesNDFL thousand{};
    thousand.Doxod = rub(1000);
    const SrZplFigures third = CalcSrZplFigures(thousand, {1, 3});
    EXPECT_EQ(third.srZpl, Money::fromRaw(3333333));  // 333.3333, printed 333,33

    // Months 6 to 12 are seven, and 1000 / 7 is kept as 142.8571, to four places and not to
    // kopecks.
    const SrZplFigures seven = CalcSrZplFigures(thousand, {6, 12});
    EXPECT_EQ(seven.srZpl, Money::fromRaw(1428571));

    // An empty range has 0 months to divide by. The averages are then zero, while the totals still
    // come from the record and stay at 3000.
    const SrZplFigures empty = CalcSrZplFigures(r, {13, 12});
    EXPECT_EQ(empty.itogo, rub(3000));
    EXPECT_EQ(empty.srZpl, Money());
    EXPECT_EQ(empty.srZplClear, Money());
}

// Builds one line of the payslip. Kind 0 puts it among the accruals and 1 among the withholdings;
// the texts are UTF-8 literals and are converted before they go into the record's fields.
TSumNYItem item(const char* kod, const char* name, double sum, int kind) {
    TSumNYItem i;
    i.Kod.assign(QString::fromUtf8(kod));
    i.Name.assign(QString::fromUtf8(name));
    i.Summa = rub(sum);
    i.Kind = static_cast<std::uint8_t>(kind);
    return i;
}

// Three accruals and five withholdings, given out of order, make max(3, 5) + 1 = 6 rows. Each side
// is sorted by code on its own and filled from the top, so a row pairs entries by position only:
// 2000 stands beside 10 without being related to it.
TEST(KvitokRows, AccrualsAndWithholdingsSideBySideWithOneEmptyRowMore) {
    std::vector<TSumNYItem> items = {
        item("30", "Алименты", 500, 1),   item("2000", "Начисл.", 10000, 0),
        item("10", "Профсоюз", 100, 1),   item("31", "Заем", 0, 1),
        item("2010", "Начисл.", 2000, 0), item("12", "Штраф", 50, 1),
        item("2300", "Начисл.", 700, 0),  item("11", "Аванс", 4000, 1),
    };
    const QList<TKvitRow> rows = BuildKvitokRows(items);
    ASSERT_EQ(rows.size(), 6);
    // The accrual column runs out after three rows and is blank from there on, while the last row
    // is blank on both sides.
    const char* nach[] = {"2000", "2010", "2300", "", "", ""};
    const char* yder[] = {"10", "11", "12", "30", "31", ""};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].kodNach, QString::fromUtf8(nach[i])) << i;
        EXPECT_EQ(rows[i].kodYder, QString::fromUtf8(yder[i])) << i;
    }
    EXPECT_EQ(rows[1].sumNach, rub(2000));
    EXPECT_EQ(rows[3].nameYder, "Алименты");

    const KvitRowTexts zero = FillKvitokRow(rows, 4);  // a zero withholding keeps its name
    EXPECT_EQ(zero.kodYder, "31");
    EXPECT_EQ(zero.nameYder, "Заем");
    EXPECT_EQ(zero.sumYder, "");
    EXPECT_EQ(zero.sumNach, "");
    const KvitRowTexts first = FillKvitokRow(rows, 0);
    EXPECT_EQ(first.sumNach, "10000.00");
    EXPECT_EQ(first.sumYder, "100.00");
    // Index 6 is one past the last row. It gives blank texts instead of reading outside the list,
    // so a caller may ask for more rows than there are.
    const KvitRowTexts past = FillKvitokRow(rows, 6);
    EXPECT_TRUE(past.kodNach.isEmpty() && past.nameYder.isEmpty() && past.sumNach.isEmpty());
}

// Compared as text, the codes would come out as 1, 10, 2; as numbers they are 1, 2, 10. With no
// withholdings the row count is max(3, 0) + 1 = 4.
TEST(KvitokRows, CodesSortAsNumbersAndNoItemsGiveOneEmptyRow) {
    std::vector<TSumNYItem> items = {item("10", "Начисл.", 1, 0), item("2", "Начисл.", 1, 0),
                                     item("1", "Начисл.", 1, 0)};
    const QList<TKvitRow> rows = BuildKvitokRows(items);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].kodNach, "1");
    EXPECT_EQ(rows[1].kodNach, "2");
    EXPECT_EQ(rows[2].kodNach, "10");
    EXPECT_EQ(rows[3].kodNach, "");

    // The kind is compared before the code, so accrual 99 stands ahead of withholding 1.
    EXPECT_LT(CompareSumNY(item("99", "", 0, 0), item("1", "", 0, 1)), 0);
    EXPECT_GT(CompareSumNY(item("1", "", 0, 1), item("99", "", 0, 0)), 0);
    // Kinds 1 and 2 with the same code tie: between two nonzero kinds the comparison makes no
    // difference.
    EXPECT_EQ(CompareSumNY(item("7", "", 0, 1), item("7", "", 0, 2)), 0);

    std::vector<TSumNYItem> none;
    const QList<TKvitRow> empty = BuildKvitokRows(none);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_TRUE(empty[0].kodNach.isEmpty() && empty[0].kodYder.isEmpty());
}

// The month's tax is 1000 + 30 + 20 = 1050 and joins the other withholdings: 11500 + 1050 = 12550.
// From 12000 accrued that leaves -550, and here the minus is kept, unlike in the statement row.
// For the year, the tax is 4000 + 60 + 40 = 4100 and the income 36000 + 1000 + 500 = 37500. The
// taxable total, 30000 - 31000, is limited to zero.
TEST(KvitokRows, PayslipFiguresOfTheMonthAndTheYear) {
    TRecOneMesNDFL n{};
    n.DoxMes = rub(12000);
    n.DoxMesYd = rub(1000);
    n.NadMesYd = rub(30);
    n.PriMesYd = rub(20);
    n.Vich = rub(1200);
    n.Skid = rub(400);
    n.Doxod = rub(36000);
    n.Divid = rub(1000);
    n.Vigod = rub(500);
    n.DoxYd = rub(4000);
    n.NadYd = rub(60);
    n.PriYd = rub(40);
    n.DoxObl = rub(30000);
    n.DivObl = rub(-31000);
    TRecOneMesESN e{};
    // The indexes are positions in the contribution record. The expected 1600 agrees with 3000 +
    // 100 + 200 + 300 less the 1500 and 500 that the payslip shows on their own.
    e[2] = rub(12000);
    e[18] = rub(3000);
    e[19] = rub(100);
    e[20] = rub(200);
    e[21] = rub(300);
    e[22] = rub(1500);
    e[23] = rub(500);
    const KvitokFigures f = CalcKvitokFigures(1, "2004", n, e, rub(12000), rub(11500));
    EXPECT_EQ(f.mesc, "январь 2004");
    EXPECT_EQ(f.ndfl_m, rub(1050));
    EXPECT_EQ(f.yder, rub(12550));
    EXPECT_EQ(f.vedomost, rub(-550));  // not limited to zero
    EXPECT_EQ(f.doxod_m, rub(12000));
    EXPECT_EQ(f.ndfl_g, rub(4100));
    EXPECT_EQ(f.doxod, rub(37500));
    EXPECT_EQ(f.vichet, rub(1200));
    EXPECT_EQ(f.skid, rub(400));
    EXPECT_EQ(f.obldox, Money());  // a negative taxable total shows 0
    EXPECT_EQ(f.pensiya, rub(12000));
    EXPECT_EQ(f.pfrstr, rub(1500));
    EXPECT_EQ(f.pfrnak, rub(500));
    EXPECT_EQ(f.socnalog, rub(1600));
}

}  // namespace
}  // namespace melta
