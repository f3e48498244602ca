#include "EsnRecords.h"

#include "platform/report/Report.h"
#include "platform/report/Variables.h"
#include "reports/esn/AvEsnFigures.h"
#include "reports/esn/ReportAvEsn.h"

#include <gtest/gtest.h>

#include <vector>

using namespace melta;
using test::EsnPay;

namespace {

Money rub(std::int64_t whole) {
    return Money::fromInt(whole);
}

Money kop(std::int64_t kopecks) {
    return Money::fromRaw(kopecks * 100);
}

AvEsnPerson person(const EsnPay& pay, int lastMonth) {
    AvEsnPerson p;
    p.period = test::esnRecord(pay, lastMonth);
    AvEsnFigures::AdjustBudget(p.period);
    for (int m = 0; m < 3; ++m) {
        p.months[m] = test::esnRecord(pay, lastMonth - 2 + m);
        AvEsnFigures::AdjustBudget(p.months[m]);
    }
    return p;
}

AvEsnFigures figuresOf(const std::vector<EsnPay>& pays, int lastMonth, int stored,
                       bool regression = true, bool early = false) {
    AvEsnFigures f(lastMonth, stored, regression, early);
    for (const EsnPay& pay : pays) {
        f.addPerson(person(pay, lastMonth));
    }
    f.finish();
    return f;
}

QString var(const report::Variables& v, const char* name) {
    return v.text(QString::fromLatin1(name));
}

}  // namespace

// A regular employee at 10 000 a month and a civil contract at 5 000, January to June 2005.
TEST(AvEsnFigures, RegularAndCivilContractHalfYear) {
    EsnPay regular{rub(10000), {}};
    EsnPay contract{rub(5000), {}, true};
    const AvEsnFigures f = figuresOf({regular, contract}, 6, 6);
    report::Variables v;
    f.writeVariables(v, QStringLiteral("2005"));

    struct Case {
        const char* name;
        const char* value;
    } cases[] = {
        {"a1", "90000"},
        {"b1", "60000"},
        {"c1", "90000"},
        {"d1", "90000"},  // 0100
        {"a2", "45000"},
        {"a3", "15000"},
        {"b5", "10000"},  // 0110..0140
        {"a6", "18000"},
        {"b6", "1920"},
        {"c6", "720"},
        {"d6", "1800"},  // 0200
        {"a11", "12600"},
        {"a12", "6300"},  // 0300
        {"a16", ""},
        {"a21", ""},  // 0400, 0500
        {"a26", "5400"},
        {"b26", "1920"},
        {"c26", "720"},
        {"d26", "1800"},  // 0600
        {"a28", "900"},
        {"b31", ""},  // 0620, 0700
        {"a48", ""},
        {"b48", "30000"},  // 1100
        {"base31", "90000"},
        {"base41", "60000"},
        {"base51", "90000"},
        {"srchisl141", "2"},
        {"srchisl151", "1"},
        {"srchisl161", "2"},
        {"base311", "90000"},
        {"srchisl1411", "2"},
        {"mes1", "2"},
        {"mes3", "2"},
        {"kolmes1", "4"},
        {"kolmes3", "6"},
        {"summ1", "60000"},
        {"summ2", "75000"},
        {"summ3", "90000"},
        {"ChelIskl1", "1"},
        {"SumIskl1", "40000"},
        {"BaseVkl1", "20000"},
        {"SredBase1", "20000"},
        {"BaseMes1", "5000"},
        {"SumIskl3", "60000"},
        {"BaseVkl3", "30000"},
        {"SredBase3", "30000"},
        {"BaseMes3", "5000"},
        {"god", "5"},
        {"mesc", "6 месяцев"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(var(v, c.name), QString::fromUtf8(c.value)) << c.name;
    }
}

// A disabled person in 2004: 8 000 of taxable base and 2 000 exempt a month, first quarter.
TEST(AvEsnFigures, DisabledPersonHalvesTheBudgetTaxAndShowsTheExemption) {
    EsnPay disabled{rub(8000), rub(2000), false, 1, 12, test::kRates2004};
    const AvEsnFigures f = figuresOf({disabled}, 3, 3, true, true);
    struct Case {
        int line;
        std::int64_t a, b, c, d;
    } cases[] = {
        {1, 30000, 30000, 30000, 30000},  // 0100 holds the exempt payments
        {6, 7560, 1200, 60, 1020},        // 0200 with the tax on the exemption
        {11, 3360, 0, 0, 0},              // 0300 PFR contributions
        {16, 6000, 6000, 6000, 6000},     // 0400 the exemption
        {21, 840, 240, 12, 204},          // 0500 its tax at 28 % x 0.5, 4 %, 0.2 %, 3.4 %
        {26, 3360, 960, 48, 816},         // 0600 the halved budget tax
        {28, 1120, 320, 16, 272},         // 0620
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.line(c.line, 0), rub(c.a)) << c.line;
        EXPECT_EQ(f.line(c.line, 1), rub(c.b)) << c.line;
        EXPECT_EQ(f.line(c.line, 2), rub(c.c)) << c.line;
        EXPECT_EQ(f.line(c.line, 3), rub(c.d)) << c.line;
    }
    // The interval base of 2004 includes the exemption.
    EXPECT_EQ(f.brackets()[1].BaseFB, rub(30000));
}

// Kopecks: the quarter is the sum of the rounded months; in the first quarter the period
// follows it, later the period is rounded on its own.
TEST(AvEsnFigures, QuarterIsTheSumOfRoundedMonths) {
    struct Case {
        int lastMonth, stored;
        std::int64_t period, quarter, month;
    } cases[] = {
        {3, 3, 3000, 3000, 1000},  // 3 x 1000.40 = 3001.20, months 1000 each
        {3, 2, 3000, 3000, 1000},  // a stored month below 3 computes the first quarter
        {6, 6, 6002, 3000, 1000},  // 6 x 1000.40 = 6002.40
    };
    for (const Case& c : cases) {
        const AvEsnFigures f = figuresOf({EsnPay{kop(100040), {}}}, c.lastMonth, c.stored);
        EXPECT_EQ(f.line(1, 0), rub(c.period)) << c.lastMonth << "/" << c.stored;
        EXPECT_EQ(f.line(2, 0), rub(c.quarter)) << c.lastMonth << "/" << c.stored;
        EXPECT_EQ(f.line(3, 0), rub(c.month)) << c.lastMonth << "/" << c.stored;
    }
}

// A person hired in the third month adds nothing to 0120 and 0130; one dismissed in the
// first month of the quarter keeps his base to the month he left.
TEST(AvEsnFigures, HiredAndDismissedWithinTheQuarter) {
    EsnPay hired{rub(9000), {}, false, 6, 12};
    EsnPay dismissed{rub(3000), {}, false, 1, 4};
    const AvEsnFigures f = figuresOf({hired, dismissed}, 6, 6);
    EXPECT_EQ(f.line(3, 0), rub(3000));   // 0120: April, the dismissed person only
    EXPECT_EQ(f.line(4, 0), Money());     // 0130: May, nobody
    EXPECT_EQ(f.line(5, 0), rub(9000));   // 0140: June, the hired person
    EXPECT_EQ(f.line(1, 0), rub(21000));  // 4 x 3000 + 9000
    // Average head count: (4 + 0) / 4 = 1 for April, (4 + 1) / 6 for June, rounded to 1.
    EXPECT_DOUBLE_EQ(f.headCount(1), 4.0);
    EXPECT_DOUBLE_EQ(f.headCount(3), 5.0);
}

// The persons with the largest bases are left out: 30 % of an average up to 30, 10 % above
// (halves to even), their bases the largest of the month.
TEST(AvEsnFigures, RegressionRightExcludesTheLargestBases) {
    struct Case {
        int persons;
        const char* excluded;
        const char* excludedSum;
        const char* mean;
    } cases[] = {
        {15, "4", "162000", "18000"},  // 4.5 gives 4; bases 3000 x 15, 14, 13, 12
        {30, "9", "27000", "3000"},    // 30 x 0.3
        {31, "3", "9000", "3000"},     // 3.1 gives 3
    };
    for (const Case& c : cases) {
        std::vector<EsnPay> pays;
        for (int i = 1; i <= c.persons; ++i) {
            pays.push_back(EsnPay{rub(c.persons == 15 ? 1000 * i : 1000), {}});
        }
        const AvEsnFigures f = figuresOf(pays, 3, 3);
        report::Variables v;
        f.writeVariables(v, QStringLiteral("2005"));
        EXPECT_EQ(var(v, "mes3"), QString::number(c.persons)) << c.persons;
        EXPECT_EQ(var(v, "ChelIskl3"), QString::fromLatin1(c.excluded)) << c.persons;
        EXPECT_EQ(var(v, "SumIskl3"), QString::fromLatin1(c.excludedSum)) << c.persons;
        EXPECT_EQ(var(v, "SredBase3"), QString::fromLatin1(c.mean)) << c.persons;
    }
}

TEST(AvEsnFigures, NoPersonAndNoRegression) {
    report::Variables v;
    figuresOf({}, 3, 3).writeVariables(v, QStringLiteral("2004"));
    EXPECT_EQ(var(v, "a1"), QString());
    EXPECT_EQ(var(v, "summ1"), QString());
    EXPECT_EQ(var(v, "mes1"), QStringLiteral("0"));
    EXPECT_EQ(var(v, "SumIskl2"), QStringLiteral("0"));
    EXPECT_EQ(var(v, "SredBase3"), QStringLiteral("0"));
    EXPECT_EQ(var(v, "kolmes2"), QStringLiteral("2"));
    EXPECT_EQ(var(v, "mesc"), QStringLiteral("3 месяца"));

    report::Variables off;
    figuresOf({EsnPay{rub(1000), {}}}, 3, 3, false).writeVariables(off, QStringLiteral("2004"));
    for (const char* name : {"mes1", "summ2", "kolmes3", "ChelIskl1", "SredBase2", "BaseMes3"}) {
        EXPECT_TRUE(off.isSet(QString::fromLatin1(name))) << name;
        EXPECT_EQ(var(off, name), QString()) << name;
    }
    EXPECT_EQ(var(off, "a1"), QStringLiteral("3000"));
}

TEST(AvEsnFormValues, DigitCellsAreRightAligned) {
    struct Case {
        const char* text;
        const char* cells;  // the fifteen cells, "." for an empty one
    } cases[] = {
        {"900", "............900"},
        {"", "..............0"},
        {"-1234", "..........-1234"},
        {"123456789012345", "123456789012345"},
    };
    for (const Case& c : cases) {
        report::Variables v;
        SetDigitCells(v, QStringLiteral("fb1"), QString::fromLatin1(c.text));
        QString cells;
        for (int p = 1; p <= 15; ++p) {
            const QString t = v.text(QStringLiteral("fb1%1").arg(p, 2, 10, QLatin1Char('0')));
            cells += t.isEmpty() ? QStringLiteral(".") : t;
        }
        EXPECT_EQ(cells, QString::fromLatin1(c.cells)) << c.text;
    }
}

// Line 0810 is the sum of the typed 0820..0840 (a value typed into 0810 itself is replaced);
// 0900..0940 are 0600 - 0700 + 0800 of the FSS column.
TEST(AvEsnFormValues, FssLinesFromTypedValues) {
    report::Variables v;
    report::Report report(&v);
    ASSERT_TRUE(report.tmpl().loadXml(QByteArrayLiteral(R"(<report name="t"><page name="p">
      <band kind="reportTitle" name="b" height="100">
        <memo name="b37" x="0" y="0" width="50" height="20">77</memo>
        <memo name="b38" x="0" y="20" width="50" height="20">100</memo>
        <memo name="b39" x="0" y="40" width="50" height="20">x</memo>
        <memo name="b40" x="0" y="60" width="50" height="20">25</memo>
      </band></page></report>)"),
                                      nullptr));
    v.set(QStringLiteral("b26"), QStringLiteral("1000"));
    v.set(QStringLiteral("b31"), QStringLiteral("300"));
    v.set(QStringLiteral("b36"), QStringLiteral("50"));
    v.set(QStringLiteral("b29"), QStringLiteral("200"));
    v.set(QStringLiteral("b34"), QStringLiteral("200"));
    SetEsnFormValues(report, false);
    EXPECT_EQ(v.text(QStringLiteral("b37")), QStringLiteral("125"));
    EXPECT_EQ(report.tmpl().findObject(QStringLiteral("b37"))->text, QStringLiteral("125"));
    EXPECT_EQ(v.text(QStringLiteral("b41")), QStringLiteral("750"));
    EXPECT_EQ(v.text(QStringLiteral("b44")), QString());  // 200 - 200
    EXPECT_EQ(v.text(QStringLiteral("fs301")), QString());
    EXPECT_EQ(v.text(QStringLiteral("fs315")), QStringLiteral("0"));
}
