/*
 * Checks how the PFR base of one person is spread over the rows of a bracket table, per group 0 to
 * 2. Amounts are written as text, turned into a record by recordOf, run through AddPfBrackets, and
 * the result is compared cell by cell with a table built by put. Rows 1, 2, 5 and 8 take a person
 * whole, rows 3 and 4 split row 2, rows 6 and 7 split row 5, and row 9 is the total. The last test
 * goes through the shared PfBrackets table, so it clears it before and after use.
 */
#include "core/MesESN.h"
#include "reports/pfr/PfBrackets.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>
#include <vector>

namespace melta {
namespace {

// Parsing from text keeps kopecks as written, with no detour through a double. The text must be a
// valid amount, because the parse result is dereferenced without a check.
Money M(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// A person's period record: PFR base, its imputed-income part, insurance and funded parts.
TRecOneMesESN recordOf(const char* base, const char* vmen = "0", const char* str = "0",
                       const char* nak = "0") {
    // Value-initialised, so slots not assigned below hold their default and cannot bring stray
    // figures into a test.
    TRecOneMesESN r{};
    r[EsnRec::PeriodPfrBase] = M(base);
    r[EsnRec::PeriodExemptImputed] = M(vmen);
    r[EsnRec::PeriodPfrInsurance] = M(str);
    r[EsnRec::PeriodPfrFunded] = M(nak);
    // Non-zero and unequal to each other, so that reading either of these slots in place of the
    // PFR base would change the compared figures.
    r[EsnRec::PeriodBudgetBase] = M("1");  // the ESN bases play no part
    r[EsnRec::PeriodFssBase] = M("2");
    return r;
}

// Compares every cell, including those a case does not mention, so an amount that lands in a wrong
// row or group fails as surely as a missing one.
void expectTables(const PfBracketTable& actual, const PfBracketTable& expected) {
    // Rows are numbered from 1 and groups from 0, hence the two different loop bounds.
    for (int k = 1; k <= PfBracketTable::kRows; ++k) {
        for (int g = 0; g < PfBracketTable::kGroups; ++g) {
            SCOPED_TRACE(testing::Message() << "row " << k << ", group " << g);
            EXPECT_EQ(actual[k].Base[g], expected[k].Base[g]);
            EXPECT_EQ(actual[k].NoVmen[g], expected[k].NoVmen[g]);
            EXPECT_EQ(actual[k].SumStr[g], expected[k].SumStr[g]);
            EXPECT_EQ(actual[k].SumNak[g], expected[k].SumNak[g]);
            // Counts are small whole numbers, which a double holds exactly, so plain equality is
            // enough.
            EXPECT_EQ(actual[k].Chis[g], expected[k].Chis[g]);
        }
    }
}

// One row's figures in one group: base, base less imputed income, insurance, funded, count.
struct RowFigures {
    int row;
    const char* base;
    const char* noVmen;
    const char* str;
    const char* nak;
    // Zero for rows that take money but no person: the excess rows 4 and 7, and every row when the
    // base is zero.
    double count;
};

// Assigns and does not add, so a row listed twice would keep its last figures. Cells not listed
// keep the table's initial value.
void put(PfBracketTable& t, int g, const RowFigures& f) {
    t[f.row].Base[g] = M(f.base);
    t[f.row].NoVmen[g] = M(f.noVmen);
    t[f.row].SumStr[g] = M(f.str);
    t[f.row].SumNak[g] = M(f.nak);
    t[f.row].Chis[g] = f.count;
}

struct PersonCase {
    const char* name;
    const char* base;
    const char* vmen;
    int group;
    // Only the rows expected to change; the rest of the table is expected to stay as constructed.
    std::vector<RowFigures> rows;
};

// The base alone picks the interval, with limits at 100 001, 300 001 and 600 001, while imputed
// income only lowers NoVmen. For base 250 000 with 30 000 imputed, row 2 gets 250 000 and 220 000;
// row 3 gets the first 100 000 of each, and row 4 the remaining 150 000 and 120 000. With 200 000
// imputed just 50 000 is left, so row 3 takes it all and row 4 gets 0.
TEST(PfBrackets, EachPersonLandsInItsIntervalWithItsSplit) {
    const PersonCase cases[] = {
        {"zero base: no count, contributions still added",
         "0",
         "0",
         0,
         {{1, "0", "0", "14", "6", 0}, {9, "0", "0", "14", "6", 0}}},
        {"low",
         "80000",
         "0",
         1,
         {{1, "80000", "80000", "14", "6", 1}, {9, "80000", "80000", "14", "6", 1}}},
        {"99 kopecks over 100 000 is still the first",
         "100000.99",
         "0",
         2,
         {{1, "100000.99", "100000.99", "14", "6", 1},
          {9, "100000.99", "100000.99", "14", "6", 1}}},
        {"limit of the second",
         "100001",
         "0",
         0,
         {{2, "100001", "100001", "14", "6", 1},
          {3, "100000", "100000", "0", "0", 1},
          {4, "1", "1", "0", "0", 0},
          {9, "100001", "100001", "14", "6", 1}}},
        {"half a rouble over 300 000 is still the second",
         "300000.50",
         "0",
         1,
         {{2, "300000.50", "300000.50", "14", "6", 1},
          {3, "100000", "100000", "0", "0", 1},
          {4, "200000.50", "200000.50", "0", "0", 0},
          {9, "300000.50", "300000.50", "14", "6", 1}}},
        {"limit of the third",
         "300001",
         "0",
         2,
         {{5, "300001", "300001", "14", "6", 1},
          {6, "300000", "300000", "0", "0", 1},
          {7, "1", "1", "0", "0", 0},
          {9, "300001", "300001", "14", "6", 1}}},
        {"limit of the top, no split",
         "600001",
         "0",
         0,
         {{8, "600001", "600001", "14", "6", 1}, {9, "600001", "600001", "14", "6", 1}}},
        {"second, imputed income leaves less than 100 000",
         "250000",
         "200000",
         1,
         {{2, "250000", "50000", "14", "6", 1},
          {3, "100000", "50000", "0", "0", 1},
          {4, "150000", "0", "0", "0", 0},
          {9, "250000", "50000", "14", "6", 1}}},
        {"second, imputed income leaves more than 100 000",
         "250000",
         "30000",
         0,
         {{2, "250000", "220000", "14", "6", 1},
          {3, "100000", "100000", "0", "0", 1},
          {4, "150000", "120000", "0", "0", 0},
          {9, "250000", "220000", "14", "6", 1}}},
        {"second, exactly 100 000 left is not above the limit",
         "250000",
         "150000",
         2,
         {{2, "250000", "100000", "14", "6", 1},
          {3, "100000", "100000", "0", "0", 1},
          {4, "150000", "0", "0", "0", 0},
          {9, "250000", "100000", "14", "6", 1}}},
        {"third, imputed income leaves less than 300 000",
         "450000",
         "200000",
         0,
         {{5, "450000", "250000", "14", "6", 1},
          {6, "300000", "250000", "0", "0", 1},
          {7, "150000", "0", "0", "0", 0},
          {9, "450000", "250000", "14", "6", 1}}},
        {"third, imputed income leaves more than 300 000",
         "450000",
         "100000.25",
         1,
         {{5, "450000", "349999.75", "14", "6", 1},
          {6, "300000", "300000", "0", "0", 1},
          {7, "150000", "49999.75", "0", "0", 0},
          {9, "450000", "349999.75", "14", "6", 1}}},
        {"all of the base imputed income",
         "700000",
         "700000",
         2,
         {{8, "700000", "0", "14", "6", 1}, {9, "700000", "0", "14", "6", 1}}},
    };
    for (const PersonCase& c : cases) {
        SCOPED_TRACE(c.name);
        PfBracketTable table;
        // The contributions 14 and 6 are expected in the whole row and in row 9 but not in the
        // split rows, which carry only bases and a count.
        AddPfBrackets(table, recordOf(c.base, c.vmen, "14", "6"), 3, c.group);
        PfBracketTable expected;
        for (const RowFigures& f : c.rows) {
            put(expected, c.group, f);
        }
        expectTables(table, expected);
    }
}

TEST(PfBrackets, TotalRowIsTheSumOfTheWholeRowsInEveryGroup) {
    const std::tuple<const char*, const char*, const char*, const char*, int> persons[] = {
        {"50000", "0", "7000", "3000", 0},
        {"0", "0", "0", "0", 0},
        {"180000.37", "20000", "25200.05", "10800", 0},
        {"299999", "0", "41999.86", "0", 1},
        {"310000", "310000", "43400", "0", 1},
        {"1200000", "100000", "120000", "40000", 2},
        {"450000.10", "0", "50000", "10000", 2},
        {"99999", "5000", "13999.86", "5999.94", 2},
    };
    PfBracketTable table;
    for (const auto& [base, vmen, str, nak, group] : persons) {
        AddPfBrackets(table, recordOf(base, vmen, str, nak), 6, group);
    }
    // Rows 3, 4, 6 and 7 repeat parts of rows 2 and 5, so adding them would count the same money
    // twice.
    const int wholeRows[] = {1, 2, 5, 8};
    for (int g = 0; g < PfBracketTable::kGroups; ++g) {
        SCOPED_TRACE(testing::Message() << "group " << g);
        TPfBracket sum;
        for (int row : wholeRows) {
            sum.Base[g] += table[row].Base[g];
            sum.NoVmen[g] += table[row].NoVmen[g];
            sum.SumStr[g] += table[row].SumStr[g];
            sum.SumNak[g] += table[row].SumNak[g];
            sum.Chis[g] += table[row].Chis[g];
        }
        EXPECT_EQ(table[9].Base[g], sum.Base[g]);
        EXPECT_EQ(table[9].NoVmen[g], sum.NoVmen[g]);
        EXPECT_EQ(table[9].SumStr[g], sum.SumStr[g]);
        EXPECT_EQ(table[9].SumNak[g], sum.SumNak[g]);
        EXPECT_EQ(table[9].Chis[g], sum.Chis[g]);
    }
    // Figures by hand: group 0 holds 50 000, 0 and 180 000.37.
    EXPECT_EQ(table[9].Base[0], M("230000.37"));
    // The second amount is 180 000.37 - 20 000 = 160 000.37, and with 50 000 and 0 that makes 210
    // 000.37.
    EXPECT_EQ(table[9].NoVmen[0], M("210000.37"));
    // The person with a zero base is not counted, so three calls give 2.
    EXPECT_EQ(table[9].Chis[0], 2);
    EXPECT_EQ(table[3].NoVmen[0], M("100000"));
    // What is left of 160 000.37 after row 3 has taken its 100 000.
    EXPECT_EQ(table[4].NoVmen[0], M("60000.37"));
    EXPECT_EQ(table[3].Base[1], M("100000"));
    // The 310 000 is imputed income in full, so nothing is left for NoVmen, yet the person still
    // counts in row 6.
    EXPECT_EQ(table[6].NoVmen[1], M("0"));
    EXPECT_EQ(table[6].Chis[1], 1);
    EXPECT_EQ(table[1].SumNak[2], M("5999.94"));
    EXPECT_EQ(table[8].NoVmen[2], M("1100000"));
    EXPECT_EQ(table[9].Chis[2], 3);
}

// Zero months is a silent no-op, while a bad group throws. In both cases nothing may have been
// written, so a caller can go on using the table.
TEST(PfBrackets, NoMonthsOrAWrongGroupLeaveTheTableUntouched) {
    PfBracketTable table;
    AddPfBrackets(table, recordOf("150000", "0", "21000", "9000"), 0, 1);
    expectTables(table, PfBracketTable{});

    // The values just outside the valid range 0 to 2. The same table serves all the calls, which
    // works because each is expected to leave it empty.
    for (int group : {-1, 3}) {
        SCOPED_TRACE(group);
        EXPECT_THROW(AddPfBrackets(table, recordOf("150000"), 3, group), std::out_of_range);
        expectTables(table, PfBracketTable{});
    }
}

// The overload without a table argument adds to the shared PfBrackets, and successive calls
// accumulate there.
TEST(PfBrackets, TheRunsTableCollectsEveryCall) {
    // The table outlives a single test, so amounts left by earlier calls would otherwise be added
    // in.
    PfBrackets.clear();
    AddPfBrackets(recordOf("120000", "0", "16800", "7200"), 3, 0);
    AddPfBrackets(recordOf("60000", "0", "8400", "3600"), 9, 2);
    EXPECT_EQ(PfBrackets[2].Base[0], M("120000"));
    EXPECT_EQ(PfBrackets[1].SumNak[2], M("3600"));
    // One person in each of groups 0 and 2, so the two totals together make 2.
    EXPECT_EQ(PfBrackets[9].Chis[0] + PfBrackets[9].Chis[2], 2);
    PfBrackets.clear();
}

}  // namespace
}  // namespace melta
