/*
 * Checks how the income bases of single persons are spread over an eleven-row table of intervals,
 * with sums and headcounts kept separately for the federal budget, the FSS and medical insurance.
 * A Person holds readable texts, recordOf turns it into a period record, AddEsnBracketsChisl adds
 * that record to a table, and expectTables compares the result with a table filled by hand. Rows
 * 1, 2, 5 and 8 hold whole bases by interval, the two rows after each of 2, 5 and 8 split them at
 * the lower limit, and row 11 is the total. The later tests use the shared EsnBrackets table,
 * whose rules depend on the global report year, and the variables that show a table in a report.
 */
#include "core/CommVar.h"
#include "core/MesESN.h"
#include "platform/report/Variables.h"
#include "reports/esn/EsnBrackets.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace melta {
namespace {

// The parsed value is dereferenced without a check, so the text must be a valid amount.
Money M(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// A person's period record: the budget, PFR, medical and FSS bases and the headcount share
// of each of the given months.
struct Person {
    const char* budget = "0";
    const char* pfr = "0";
    const char* medical = "0";
    const char* fss = "0";
    const char* disabled = "0";   // PeriodExemptInvalid
    const char* contracts = "0";  // PeriodExemptCivil
    // By default the person has a full share in January, which is enough to be counted in any
    // period of at least one month.
    std::vector<std::pair<int, const char*>> shares = {{1, "1"}};
};

TRecOneMesESN recordOf(const Person& p) {
    // The braces zero the whole record, so months not listed in shares and fields not set below
    // count as 0.
    TRecOneMesESN r{};
    r[EsnRec::PeriodBudgetBase] = M(p.budget);
    r[EsnRec::PeriodPfrBase] = M(p.pfr);
    r[EsnRec::PeriodMedicalBase] = M(p.medical);
    r[EsnRec::PeriodFssBase] = M(p.fss);
    r[EsnRec::PeriodExemptInvalid] = M(p.disabled);
    r[EsnRec::PeriodExemptCivil] = M(p.contracts);
    for (const auto& [month, share] : p.shares) {
        // Months run from 1 to 12, and January lies one place after HeadcountBefore, so the month
        // is added without subtracting 1.
        r[EsnRec::HeadcountBefore + month] = M(share);
    }
    return r;
}

// The same person in every column.
Person everyFund(const char* base) {
    Person p;
    p.budget = p.pfr = p.medical = p.fss = base;
    return p;
}

void expectTables(const EsnBracketTable& actual, const EsnBracketTable& expected) {
    // Rows are numbered from 1. The trace names the row, because the six comparisons look alike
    // for each of them.
    for (int k = 1; k <= EsnBracketTable::kRows; ++k) {
        SCOPED_TRACE(testing::Message() << "row " << k);
        EXPECT_EQ(actual[k].BaseFB, expected[k].BaseFB);
        EXPECT_EQ(actual[k].BaseFSS, expected[k].BaseFSS);
        EXPECT_EQ(actual[k].BaseOMS, expected[k].BaseOMS);
        EXPECT_EQ(actual[k].ChisFB, expected[k].ChisFB);
        EXPECT_EQ(actual[k].ChisFSS, expected[k].ChisFSS);
        EXPECT_EQ(actual[k].ChisOMS, expected[k].ChisOMS);
    }
}

// Puts base and count into every column of one row.
void put(EsnBracketTable& t, int row, const char* base, double count) {
    t[row] = {M(base), M(base), M(base), count, count, count};
}

struct IntervalCase {
    const char* name;
    const char* base;
    // (row, base, count) of every row that receives something
    std::vector<std::tuple<int, const char*, double>> rows;
};

TEST(EsnBrackets, EachBaseLandsInItsIntervalWithItsSplit) {
    // A new interval starts at a whole rouble above the round limit, at 100001, 300001 and 600001,
    // so 100000.50 is still in the first and 300000.99 in the second. From the second on, the base
    // is also split: 300000.99 puts 100000 into row 3 with the person and 200000.99 into row 4
    // with a count of 0, so that nobody is counted twice within the split.
    const IntervalCase cases[] = {
        {"low", "50000", {{1, "50000", 1}, {11, "50000", 1}}},
        {"half a rouble over 100 000 is still the first",
         "100000.50",
         {{1, "100000.50", 1}, {11, "100000.50", 1}}},
        {"limit of the second",
         "100001",
         {{2, "100001", 1}, {3, "100000", 1}, {4, "1", 0}, {11, "100001", 1}}},
        {"top of the second",
         "300000.99",
         {{2, "300000.99", 1}, {3, "100000", 1}, {4, "200000.99", 0}, {11, "300000.99", 1}}},
        {"limit of the third",
         "300001",
         {{5, "300001", 1}, {6, "300000", 1}, {7, "1", 0}, {11, "300001", 1}}},
        {"limit of the fourth",
         "600001",
         {{8, "600001", 1}, {9, "600000", 1}, {10, "1", 0}, {11, "600001", 1}}},
        {"high",
         "750000.25",
         {{8, "750000.25", 1}, {9, "600000", 1}, {10, "150000.25", 0}, {11, "750000.25", 1}}},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.name);
        EsnBracketTable table;
        AddEsnBracketsChisl(table, recordOf(everyFund(c.base)), 3, true);
        EsnBracketTable expected;
        // Rows missing from the list stay zero in the expected table, so a sum that lands in a
        // wrong row is caught too.
        for (const auto& [row, base, count] : c.rows) {
            put(expected, row, base, count);
        }
        expectTables(table, expected);
    }
}

TEST(EsnBrackets, EachFundTakesItsOwnBase) {
    Person p;
    p.budget = "50000";
    p.pfr = "999999";  // the PFR base plays no part
    p.medical = "400000";
    p.fss = "150000";
    EsnBracketTable table;
    AddEsnBracketsChisl(table, recordOf(p), 12, true);

    // One person falls into three intervals at once. The budget base 50000 stays in row 1, the FSS
    // base 150000 goes to row 2 and splits into 100000 and 50000, and the medical base 400000 goes
    // to row 5 and splits into 300000 and 100000. Rows 4 and 7 get money but no headcount.
    EsnBracketTable expected;
    expected[1].BaseFB = M("50000");
    expected[1].ChisFB = 1;
    expected[2].BaseFSS = M("150000");
    expected[2].ChisFSS = 1;
    expected[3].BaseFSS = M("100000");
    expected[3].ChisFSS = 1;
    expected[4].BaseFSS = M("50000");
    expected[5].BaseOMS = M("400000");
    expected[5].ChisOMS = 1;
    expected[6].BaseOMS = M("300000");
    expected[6].ChisOMS = 1;
    expected[7].BaseOMS = M("100000");
    expected[11] = {M("50000"), M("150000"), M("400000"), 1, 1, 1};
    expectTables(table, expected);
}

TEST(EsnBrackets, PersonCountsOnlyWithAHeadcountShareUpToTheLastMonth) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> shares;
        int lastMonth;
        double count;
    };
    // The shares decide only whether the person counts, as 1 or 0, and are not added up: 0.3333 of
    // one month gives 1. Months after the last one are ignored, and a last month of 13 reads no
    // further than December. The bases are added in all these cases, even when the count is 0.
    const Case cases[] = {
        {"no share at all", {}, 3, 0},
        {"share only after the period", {{4, "1"}, {12, "1"}}, 3, 0},
        {"share in the last month of the period", {{3, "1"}}, 3, 1},
        {"a part of one month", {{2, "0.3333"}}, 6, 1},
        {"December counts in a year report", {{12, "0.5"}}, 12, 1},
        {"months past December are not read", {{12, "1"}}, 13, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Person p = everyFund("120000");
        p.shares = c.shares;
        EsnBracketTable table;
        AddEsnBracketsChisl(table, recordOf(p), c.lastMonth, true);

        EsnBracketTable expected;
        put(expected, 2, "120000", c.count);
        put(expected, 3, "100000", c.count);
        put(expected, 4, "20000", 0);
        put(expected, 11, "120000", c.count);
        expectTables(table, expected);
    }
}

TEST(EsnBrackets, CivilContractsOnlyAreNotCountedByTheFss) {
    struct Case {
        const char* name;
        const char* pfr;
        const char* fss;
        const char* contracts;
        double fssCount;
    };
    // The person is left out of the FSS count only in the first case, where contracts make up the
    // whole PFR base and the FSS base is 0. With a PFR base of 80000 and contracts of 50000 there
    // are 30000 of other pay, so the person counts even with an FSS base of 0. The last case shows
    // that two equal zeros do not exclude anyone.
    const Case cases[] = {
        {"only contracts", "50000", "0", "50000", 0},
        {"contracts and a wage", "80000", "30000", "50000", 1},
        {"wage outside the FSS base but not contracts", "80000", "0", "50000", 1},
        {"no contracts, FSS base 0", "0", "0", "0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Person p;
        p.budget = p.medical = "50000";
        p.pfr = c.pfr;
        p.fss = c.fss;
        p.contracts = c.contracts;
        EsnBracketTable table;
        AddEsnBracketsChisl(table, recordOf(p), 3, true);
        // The exclusion touches the FSS column alone; the other two funds count the person each
        // time.
        EXPECT_EQ(table[1].ChisFB, 1);
        EXPECT_EQ(table[1].ChisOMS, 1);
        EXPECT_EQ(table[1].ChisFSS, c.fssCount);
        EXPECT_EQ(table[11].ChisFSS, c.fssCount);
        EXPECT_EQ(table[1].BaseFSS, M(c.fss));
    }
}

// In 2004 the payments to disabled persons are outside the bases of the record and are added
// back; from 2005 on the bases already hold them. Either way the interval base is the same.
TEST(EsnBrackets, DisabledPersonsPaymentsCountOnceInTheIntervalBase) {
    Person early;
    early.budget = early.medical = early.fss = "90000";
    early.disabled = "20000";
    // The copy keeps the 20000 of payments while its bases already include them. Adding them again
    // would give 130000 instead of 110000, so this person shows that the later years leave them
    // alone.
    Person late = early;
    late.budget = late.medical = late.fss = "110000";

    for (const auto& [name, person, earlyYear] :
         {std::tuple{"2004", early, true}, std::tuple{"2005", late, false}}) {
        SCOPED_TRACE(name);
        EsnBracketTable table;
        AddEsnBracketsChisl(table, recordOf(person), 3, earlyYear);
        EsnBracketTable expected;
        // In the early year 90000 + 20000 = 110000 moves the person from the first interval into
        // the second, so a forgotten addition changes the row as well as the sum.
        put(expected, 2, "110000", 1);
        put(expected, 3, "100000", 1);
        put(expected, 4, "10000", 0);
        put(expected, 11, "110000", 1);
        expectTables(table, expected);
    }
}

TEST(EsnBrackets, LastMonthZeroAddsNothing) {
    EsnBracketTable table;
    AddEsnBracketsChisl(table, recordOf(everyFund("50000")), 0, true);
    // With no months in the period even the base stays out, unlike a person without shares, whose
    // base is still added.
    expectTables(table, EsnBracketTable{});
}

TEST(EsnBrackets, PersonsAccumulateAndTheTotalRowIsTheirSum) {
    // Row 1 takes 40000 and 0, row 2 takes 150000.10 and 250000, row 5 takes 450000 and row 8
    // takes 900000. The split of row 2 gives 100000 twice in row 3 and 50000.10 + 150000 =
    // 200000.10 in row 4.
    const char* bases[] = {"40000", "0", "150000.10", "250000", "450000", "900000"};
    EsnBracketTable table;
    for (const char* base : bases) {
        AddEsnBracketsChisl(table, recordOf(everyFund(base)), 3, true);
    }
    EXPECT_EQ(table[1].BaseFB, M("40000"));
    EXPECT_EQ(table[1].ChisFB, 2);  // the zero base still counts a person with a share
    EXPECT_EQ(table[2].BaseFSS, M("400000.10"));
    EXPECT_EQ(table[3].BaseFSS, M("200000"));
    EXPECT_EQ(table[3].ChisFSS, 2);
    EXPECT_EQ(table[4].BaseOMS, M("200000.10"));
    EXPECT_EQ(table[11].BaseOMS, M("1790000.10"));
    EXPECT_EQ(table[11].ChisOMS, 6);
    // Only the rows with whole bases make up the total. The split rows repeat the same money, and
    // adding them would count it twice.
    for (auto field : {&TEsnBracket::BaseFB, &TEsnBracket::BaseFSS, &TEsnBracket::BaseOMS}) {
        EXPECT_EQ(table[11].*field,
                  table[1].*field + table[2].*field + table[5].*field + table[8].*field);
    }
}

TEST(EsnBrackets, TheRunsTableFollowsTheReportingYear) {
    Person p;
    p.budget = p.medical = p.fss = "90000";
    p.disabled = "20000";
    // The call without a table takes the year from this global and adds to the shared EsnBrackets.
    // The old year is put back and the table emptied at the end, so that later tests do not
    // inherit them.
    const QString savedYear = sOtchGod;
    // The base is 90000 with 20000 of payments to disabled persons. For 2004 they are added and
    // 110000 lands in row 2; for 2005 the base stays 90000 and lands in row 1.
    for (const auto& [year, row] : {std::pair{"2004", 2}, std::pair{"2005", 1}}) {
        SCOPED_TRACE(year);
        sOtchGod = QString::fromLatin1(year);
        // The shared table accumulates between calls, so it is emptied before each year.
        EsnBrackets.clear();
        AddEsnBracketsChisl(recordOf(p), 3);
        EXPECT_EQ(EsnBrackets[row].ChisFB, 1);
        EXPECT_EQ(EsnBrackets[11].BaseFB, row == 2 ? M("110000") : M("90000"));
    }
    sOtchGod = savedYear;
    EsnBrackets.clear();
}

TEST(EsnBrackets, VariablesShowWholeRoublesAndRoundedCounts) {
    EsnBracketTable table;
    // The halves are there for the rounding. Sums round a half up, so 50000.50 shows 50001 and
    // 0.50 shows 1, while counts round a half to the even number, so 2.5 shows 2 and 3.5 shows 4.
    // Anything that comes to 0, such as 0.4 persons, is shown as an empty text.
    table[1] = {M("50000.50"), M("49999.49"), M("0"), 2.5, 3.5, 0.4};
    table[11] = {M("1234567.01"), M("0"), M("0.50"), 12, 0, 1};
    report::Variables vars;
    SetEsnBracketVariables(table, vars);

    EXPECT_EQ(vars.names(), EsnBracketVariableNames())
        << "every name the writers read is set, and no other";
    // Six columns in eleven rows make 66 names. A name ends with its column and then its row:
    // base31 is column 3 in row 1, base311 is column 3 in row 11.
    EXPECT_EQ(EsnBracketVariableNames().size(), 66);
    const std::pair<const char*, const char*> expected[] = {
        {"base31", "50001"}, {"base41", "49999"},   {"base51", ""},         {"srchisl141", "2"},
        {"srchisl151", "4"}, {"srchisl161", ""},    {"base311", "1234567"}, {"base411", ""},
        {"base511", "1"},    {"srchisl1411", "12"}, {"srchisl1511", ""},    {"srchisl1611", "1"},
        {"base35", ""},      {"srchisl165", ""},
    };
    for (const auto& [name, text] : expected) {
        // A zero is set as an empty text, so this check tells it apart from a variable that was
        // never set.
        EXPECT_TRUE(vars.isSet(QString::fromLatin1(name))) << name;
        EXPECT_EQ(vars.text(QString::fromLatin1(name)), QString::fromLatin1(text)) << name;
    }
}

TEST(EsnBrackets, TotalCountsAreShownByObjectsOfTheirOwnNames) {
    // Only the counts of row 11 get the extra letter, and the match ignores case. srchisl141 is
    // row 1 and keeps its name, as does base311, which is a sum in row 11.
    const std::pair<const char*, const char*> cases[] = {
        {"srchisl1411", "srchisle1411"}, {"srchisl1511", "srchisle1511"},
        {"SRCHISL1611", "srchisle1611"}, {"srchisl141", "srchisl141"},
        {"base311", "base311"},
    };
    for (const auto& [variable, object] : cases) {
        EXPECT_EQ(EsnBracketObjectName(QString::fromLatin1(variable)), QString::fromLatin1(object));
    }
}

}  // namespace
}  // namespace melta
