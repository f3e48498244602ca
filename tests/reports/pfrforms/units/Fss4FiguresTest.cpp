// The FSS-4 figures over three persons whose month records are given by hand: an ordinary
// employee with a sick-leave benefit, a disabled woman, and a woman paid only under contract.
#include "core/MesESN.h"
#include "reports/fss/Fss4Figures.h"

#include <gtest/gtest.h>

#include <QMap>

#include <map>

using namespace melta;

namespace {

// The month index a period index is summed from.
int monthIndex(int period) {
    // Period and month indexes lie a fixed distance apart within a block: 13..25 become 0..12, so
    // 17 gives 4.
    if (period >= 13 && period <= 25) {
        return period - 13;
    }
    // This block maps 45..55 to 34..44, so 53 gives 42.
    if (period >= 45 && period <= 55) {
        return period - 11;
    }
    // 80 gives 86. The results 0..12, 34..44 and 86..91 meet neither one another nor the period
    // blocks, so a month value never overwrites a sum.
    return period + 6;  // benefit sub-codes 80..85
}

using MonthFigures = std::map<int, double>;  // period index -> roubles of the month

// Repeats the same month figures for the whole year. The extra map, keyed by month number, adds
// one-off amounts on top, and the worked months set how long the person counts in the headcount.
class FakeEmployee : public Fss4PersonSource {
public:
    FakeEmployee(bool man, MonthFigures month, std::map<int, MonthFigures> extra = {},
                 int workedMonths = 12)
        : man_(man),
          month_(std::move(month)),
          extra_(std::move(extra)),
          workedMonths_(workedMonths) {}

    TRecOneMesESN allMes(int last, int first) override {
        TRecOneMesESN r{};
        for (int m = first; m <= last; ++m) {
            // A fresh copy for this month keeps the extras of one month out of the next.
            MonthFigures f = month_;
            if (extra_.count(m)) {
                for (const auto& [k, v] : extra_.at(m)) {
                    // An index absent from the regular figures starts at zero here, as 53 and 80
                    // do for the first employee in May.
                    f[k] += v;
                }
            }
            for (const auto& [k, v] : f) {
                r[k] += Money::fromDouble(v);
                // Sums run over first..last, but the month index takes the amount of the last
                // month alone. With first 4 and last 6, 20 000 a month gives 60 000 at index 13
                // and 20 000 at index 0.
                if (m == last) {
                    r[monthIndex(k)] = Money::fromDouble(v);
                }
            }
        }
        return r;
    }
    void chisl(int first, TRecOneMesESN& r) override {
        for (int m = first; m <= 12; ++m) {
            // Months after the last worked one are set to zero explicitly; entries before first
            // are left as the caller had them.
            r[EsnRec::HeadcountBefore + m] = m <= workedMonths_ ? Money::fromInt(1) : Money();
        }
    }
    bool isMan() override { return man_; }

private:
    bool man_;
    MonthFigures month_;
    std::map<int, MonthFigures> extra_;
    int workedMonths_;
};

struct Vars {
    QMap<QString, QString> map;
    // A name that was never written fails the test, which tells it apart from a variable written
    // as empty text.
    QString operator[](const char* name) const {
        EXPECT_TRUE(map.contains(QString::fromLatin1(name))) << name;
        return map.value(QString::fromLatin1(name));
    }
};

// Feeds the same three persons through the full sequence for a six-month report; the flag alone
// differs between the tests that call it.
Vars run(bool onlyEnvd) {
    Fss4Figures sums(6, onlyEnvd, 2);
    // May brings 1 000 more at index 13 and the same 1 000 at 53 and 80, so it raises the gross
    // pay and the benefit but not the 120 000 accident insurance base.
    FakeEmployee a(true, {{13, 20000}, {17, 20000}, {21, 580}},
                   {{5, {{13, 1000}, {53, 1000}, {80, 1000}}}});
    FakeEmployee b(false, {{13, 10000}, {48, 10000}});
    FakeEmployee c(false, {{13, 5000}, {52, 5000}});
    sums.addPerson(a);
    sums.addPerson(b);
    sums.addPerson(c);
    Vars v;
    const VariableSink sink = [&v](const QString& n, const QString& t) { v.map.insert(n, t); };
    // Clearing comes first because insert replaces an earlier value: what finish and setCells
    // write must win over the cleared text.
    Fss4Figures::clearVariables(sink);
    sums.finish(sink);
    sums.setCells(sink);
    return v;
}

}  // namespace

TEST(Fss4Figures, BracketGrid) {
    const Vars v = run(false);
    struct Cell {
        const char* name;
        const char* text;
    };
    // The first employee's base of 120 000 falls in column 5, with the 20 000 above 100 000 in
    // column 6. The disabled woman's 60 000 appears in RCH32 and is taken off RCH31, leaving 120
    // 000 in RCH33.
    for (const Cell& c :
         {Cell{"RCH31", "180000"}, Cell{"RCH32", "60000"}, Cell{"RCH33", "120000"},
          Cell{"RCH53", "3480"}, Cell{"RCH63", "2"}, Cell{"RCH73", "1"}, Cell{"RCH34", ""},
          Cell{"RCH44", ""}, Cell{"RCH64", "1"}, Cell{"RCH35", "120000"}, Cell{"RCH36", "20000"},
          Cell{"RCH65", "1"}, Cell{"RCH310", "500000"}, Cell{"RCH1220", ""}}) {
        EXPECT_EQ(v[c.name], QString::fromUtf8(c.text)) << c.name;
    }
}

TEST(Fss4Figures, TaxBenefitsAndAccidentInsurance) {
    const Vars v = run(false);
    // 580 a month gives 3 480 for six months, split into 1 740 for the quarter and 1 740 before
    // it.
    EXPECT_EQ(v["NalGod"], QStringLiteral("3480"));
    EXPECT_EQ(v["NalKv"], QStringLiteral("1740"));
    EXPECT_EQ(v["NalBeforeKv"], QStringLiteral("1740"));
    EXPECT_EQ(v["NalMes3"], QStringLiteral("580"));
    EXPECT_EQ(v["Posob"], QStringLiteral("1000"));
    EXPECT_EQ(v["PosobVM"], QString());
    EXPECT_EQ(v["T314"], QStringLiteral("1000"));
    EXPECT_EQ(v["T364"], QStringLiteral("0"));
    EXPECT_EQ(v["T394"], QStringLiteral("1000"));
    EXPECT_EQ(v["T614"], QString());
    // Gross pay is 121 000 + 60 000 + 30 000 = 211 000; without the 31 000 of NeObl, 180 000
    // remains.
    EXPECT_EQ(v["SumALL0"], QStringLiteral("180000"));
    EXPECT_EQ(v["SumINV0"], QStringLiteral("60000"));
    EXPECT_EQ(v["SumALL1"], QStringLiteral("90000"));
    EXPECT_EQ(v["SumALL4"], QStringLiteral("30000"));
    EXPECT_EQ(v["SumINV4"], QStringLiteral("10000"));
    EXPECT_EQ(v["ChisALL"], QStringLiteral("3"));  // each share counted once
    EXPECT_EQ(v["ChisINV"], QStringLiteral("1"));
    // Contract pay of 6 * 5 000 plus the benefit of 1 000.
    EXPECT_EQ(v["NeObl"], QStringLiteral("31000"));
    EXPECT_EQ(v["Tarif"], QStringLiteral("0.20"));
    // The disabled woman's base counts at 60 percent: 0.002 * (120 000 + 0.6 * 60 000) = 312. The
    // last month gives 0.002 * (20 000 + 0.6 * 10 000) = 52.
    EXPECT_EQ(v["SumNalT"], QStringLiteral("312"));
    EXPECT_EQ(v["NalT0"], QStringLiteral("156"));
    EXPECT_EQ(v["NalT1"], QStringLiteral("156"));
    EXPECT_EQ(v["NalT4"], QStringLiteral("52"));
    EXPECT_EQ(v["T41"], QStringLiteral("0"));  // no imputed-income pay
}

TEST(Fss4Figures, SpecialRegimeOnly) {
    const Vars v = run(true);
    EXPECT_EQ(v["NalGod"], QString());
    EXPECT_EQ(v["Posob"], QString());
    // The same benefit moves from Posob and T314 to PosobVM and T614 under this flag.
    EXPECT_EQ(v["PosobVM"], QStringLiteral("1000"));
    EXPECT_EQ(v["T314"], QString());
    EXPECT_EQ(v["T614"], QStringLiteral("1000"));
    // Grid cells hold one space here, not empty text, so the comparison is with a space.
    EXPECT_EQ(v["RCH31"], QStringLiteral(" "));
    EXPECT_EQ(v["RCH710"], QStringLiteral(" "));
    EXPECT_EQ(v["T41"], QStringLiteral("3"));
    EXPECT_EQ(v["T42"], QStringLiteral("2"));
    // Gross pay of 211 000 less the benefit of 1 000.
    EXPECT_EQ(v["T43"], QStringLiteral("210000"));
}

TEST(Fss4Figures, ExpenseTotalsOfBothPreviews) {
    using Typed = QMap<QString, QString>;
    struct Case {
        const char* what;
        Typed typed;
        const char* own310;
        const char* own410;
        const char* afterViewer310;
        const char* afterViewer410;
    };
    // In these cases the own rule adds Ras44, Ras45 and Ras49 and prints nothing when Ras44 is not
    // a number. The other rule adds a Ras4 value where the Ras3 value of the same line is a whole
    // number. The second case gives 40 + 5 + 9 = 54 against 1 + 40 = 41.
    const Case cases[] = {
        {"nothing typed", {}, "0", "", "0", "0"},
        {"whole numbers on every line",
         {{"Ras31", "10"},
          {"Ras41", "1"},
          {"Ras34", "4"},
          {"Ras44", "40"},
          {"Ras45", "5"},
          {"Ras49", "9"}},
         "14",
         "54.00",
         "14",
         "41"},
        {"lines without their Ras3 value",
         {{"Ras31", "10"}, {"Ras41", "1"}, {"Ras42", "2"}, {"Ras44", "40"}, {"Ras45", "5"}},
         "10",
         "45.00",
         "10",
         "1"},
        {"unreadable values",
         {{"Ras31", "10"},
          {"Ras41", "x"},
          {"Ras32", "1.5"},
          {"Ras42", "7"},
          {"Ras33", " 3 "},
          {"Ras43", "30"},
          {"Ras39", "5"},
          {"Ras44", "1.5"},
          {"Ras45", "2"},
          {"Ras46", "?"},
          {"Ras49", "9"}},
         "18",
         "12.50",
         "18",
         "39"},
        {"Ras44 unreadable", {{"Ras34", "4"}, {"Ras44", "abc"}, {"Ras45", "5"}}, "4", "", "4", "0"},
        {"no numbers in words", {{"Ras44", "inf"}, {"Ras31", "nan"}}, "0", "", "0", "0"},
    };
    for (const Case& c : cases) {
        // A line nobody typed reads as an empty string, the same as a blank field.
        auto valueOf = [&c](const QString& n) { return c.typed.value(n); };
        const Fss4Totals own = Fss4ExpenseTotals(valueOf, Fss4TotalsRule::Own);
        EXPECT_EQ(own.ras310, QString::fromLatin1(c.own310)) << c.what;
        EXPECT_EQ(own.ras410, QString::fromLatin1(c.own410)) << c.what;
        const Fss4Totals after = Fss4ExpenseTotals(valueOf, Fss4TotalsRule::AfterViewerFailed);
        EXPECT_EQ(after.ras310, QString::fromLatin1(c.afterViewer310)) << c.what;
        EXPECT_EQ(after.ras410, QString::fromLatin1(c.afterViewer410)) << c.what;
    }
}

// Average headcounts are whole persons with an exact half to the even neighbour, a fraction
// of one person being one.
TEST(Fss4Figures, AverageHeadcountRoundsHalvesToEven) {
    Fss4Figures sums(4, false, 2);
    FakeEmployee a(true, {{13, 1000}, {17, 1000}}, {}, 4);
    FakeEmployee b(true, {{13, 1000}, {17, 1000}}, {}, 4);
    FakeEmployee disabled(true, {{13, 1000}, {48, 1000}}, {}, 2);
    sums.addPerson(a);
    sums.addPerson(b);
    sums.addPerson(disabled);
    QMap<QString, QString> v;
    sums.finish([&v](const QString& n, const QString& t) { v.insert(n, t); });
    EXPECT_EQ(v.value(QStringLiteral("ChisALL")), QStringLiteral("2"));  // (4 + 4 + 2) / 4
    // Plain rounding to even would turn 0.5 into 0; the rule for a fraction of one person makes it
    // 1.
    EXPECT_EQ(v.value(QStringLiteral("ChisINV")), QStringLiteral("1"));  // 2 / 4
}

TEST(Fss4Figures, BracketBoundsBelongToTheLowerBracket) {
    struct Case {
        double yearBase;
        int column;
    };
    for (const Case c : {Case{100000, 4}, Case{100000.01, 5}, Case{300000, 5}, Case{600000, 7},
                         Case{600000.01, 9}}) {
        Fss4Figures sums(4, false, 2);  // four equal months: the base exactly
        FakeEmployee p(true, {{13, c.yearBase / 4}, {21, 10}});
        sums.addPerson(p);
        // Row 6 counts persons and is already filled by addPerson, so the cell can be read before
        // finish.
        EXPECT_EQ(sums.cell(6, c.column), Money::fromInt(1)) << c.yearBase;
    }
}

// Without experience in months 1..Last a person counts in no headcount cell; without disabled
// persons the contributions are the tariff on the whole base: 0.002 * 60 000 = 120 for the
// year, 0.002 * 30 000 = 60 for the quarter.
TEST(Fss4Figures, NoSharesNoHeadAndNoDisabledPersons) {
    Fss4Figures sums(6, false, 2);
    FakeEmployee worked(true, {{13, 5000}, {17, 5000}});
    // Zero worked months remove her from the headcount, while her 30 000 still enters the base of
    // 60 000.
    FakeEmployee never(false, {{13, 5000}, {17, 5000}}, {}, 0);
    sums.addPerson(worked);
    sums.addPerson(never);
    QMap<QString, QString> v;
    const VariableSink sink = [&v](const QString& n, const QString& t) { v.insert(n, t); };
    sums.finish(sink);
    sums.setCells(sink);
    EXPECT_EQ(v.value(QStringLiteral("RCH63")), QStringLiteral("1"));
    EXPECT_EQ(v.value(QStringLiteral("RCH73")), QString());  // the woman has no share
    EXPECT_EQ(v.value(QStringLiteral("RCH64")), QStringLiteral("1"));
    EXPECT_EQ(v.value(QStringLiteral("ChisALL")), QStringLiteral("1"));
    for (int k = 0; k <= 4; ++k) {
        EXPECT_EQ(v.value(QStringLiteral("SumINV%1").arg(k)), QStringLiteral("0")) << k;
    }
    EXPECT_EQ(v.value(QStringLiteral("SumNalT")), QStringLiteral("120"));
    EXPECT_EQ(v.value(QStringLiteral("NalT1")), QStringLiteral("60"));
    EXPECT_EQ(v.value(QStringLiteral("NalT0")), QStringLiteral("60"));
}
