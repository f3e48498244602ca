// The PFR advance-payment figures over persons whose month records are given by hand.
#include "core/MesESN.h"
#include "reports/pfr/PfAvFigures.h"

#include <gtest/gtest.h>

#include <QMap>

#include <map>

using namespace melta;

namespace {

// One month of a person: base, insurance and funded parts, their imputed-income shares and
// the imputed-income part of the base, in roubles.
struct Month {
    // The zero defaults let a test name just the leading amounts: {10000, 1400} has no funded part
    // and no imputed income.
    double base = 0, str = 0, nak = 0, strVmen = 0, nakVmen = 0, imputed = 0;
};

// The library's records of one person: the period indexes sum the months first..last, the
// month indexes hold month last; every month from first on counts share `share`.
class FakePerson : public PfPersonSource {
public:
    // The share is the same in all months and may exceed one, which lets one person stand for a
    // large average headcount.
    FakePerson(std::map<int, Month> months, double share = 1.0)
        : months_(std::move(months)), share_(share) {}

    TRecOneMesESN allMes(int last, int first) override {
        TRecOneMesESN r{};
        for (int m = first; m <= last; ++m) {
            // A month missing from the map counts as zero pay, which is how a person who has left
            // is expressed.
            const Month v = months_.count(m) ? months_.at(m) : Month{};
            // Each row holds a period index, its month index and the amount. The array is of
            // doubles, so the indexes are cast back to int before use.
            const double values[][3] = {{15, 2, v.base},     {22, 9, v.str},
                                        {23, 10, v.nak},     {24, 11, v.strVmen},
                                        {25, 12, v.nakVmen}, {55, 44, v.imputed}};
            for (const auto& [period, month, value] : values) {
                r[static_cast<int>(period)] += Money::fromDouble(value);
                // Just the final month of the range reaches the month index; a missing final month
                // writes zero there.
                if (m == last) {
                    r[static_cast<int>(month)] = Money::fromDouble(value);
                }
            }
        }
        return r;
    }
    void chisl(int first, TRecOneMesESN& r) override {
        for (int m = first; m <= 12; ++m) {
            // The share does not depend on the paid months, so a person without pay after April
            // still has a share in June.
            r[EsnRec::HeadcountBefore + m] = Money::fromDouble(share_);
        }
    }

private:
    std::map<int, Month> months_;
    double share_;
};

// Both ends are included, so same(1, 6, m) gives six equal months.
std::map<int, Month> same(int from, int to, Month m) {
    std::map<int, Month> months;
    for (int i = from; i <= to; ++i) {
        months[i] = m;
    }
    return months;
}

struct Vars {
    QMap<QString, QString> vars;
    // Names are compared in lower case on both the writing and the reading side, so sBase2 and
    // sbase2 are one variable. Code that looks into the map directly has to use the lower-case
    // key.
    QString operator[](const char* name) const {
        const QString key = QString::fromLatin1(name).toLower();
        EXPECT_TRUE(vars.contains(key)) << name;
        return vars.value(key);
    }
};

Vars variables(PfAvFigures& sums) {
    Vars run;
    sums.writeVariables([&run](const QString& name, const QString& value) {
        run.vars.insert(name.toLower(), value);
    });
    return run;
}

// Four persons over six months: a pensioner-age man, one of the middle group with kopecks,
// a young one paid partly for the imputed-income activity, and one who left after April.
class FourPersons : public ::testing::Test {
protected:
    // The second argument of addPerson picks the column: 0 goes to a, 1 to b and 2 to c. Column d
    // is their total and e is that total without the imputed-income part.
    void add(PfAvFigures& sums) {
        FakePerson p1(same(1, 6, {10000, 1400}));
        FakePerson p2(same(1, 6, {20000.40, 2800.06, 1200.02}));
        FakePerson p3(same(1, 6, {30000, 3000, 1800, 1000, 600, 10000}));
        FakePerson p4(same(1, 4, {5000, 700}));
        sums.addPerson(p1, 0, 1, 12);
        sums.addPerson(p2, 1, 1, 12);
        sums.addPerson(p3, 2, 1, 12);
        sums.addPerson(p4, 0, 1, 4);
    }
    PfBracketTable brackets;
};

}  // namespace

TEST_F(FourPersons, LinesInWholeRoublesWithPeriodKopecksRounded) {
    PfAvFigures sums(PfVariant::Full, 6, true, brackets);
    add(sums);
    sums.finish(6);
    const Vars v = variables(sums);
    struct Row {
        const char* n;
        const char *a, *b, *c, *d, *e;
    };
    const Row rows[] = {
        {"1", "80000", "120002", "180000", "380002", "320002"},  // period base, kopecks kept
        {"2", "35000", "60000", "90000", "185000", "155000"},    // quarter = its months
        {"3", "15000", "20000", "30000", "65000", "55000"},      // April, with the leaver
        {"5", "10000", "20000", "30000", "60000", "50000"},
        {"6", "11200", "24000", "28800", "64000", "54400"},  // both parts = 0300 + 0400
        {"7", "4900", "12000", "14400", "31300", "26500"},
        {"11", "11200", "16800", "18000", "46000", "40000"},
        {"12", "4900", "8400", "9000", "22300", "19300"},
        {"13", "2100", "2800", "3000", "7900", "6900"},
        {"16", "", "7200", "10800", "18000", "14400"},
        {"17", "", "3600", "5400", "9000", "7200"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        const std::string n = r.n;
        // The joined string lives until the end of the full expression, so the pointer stays valid
        // during the lookup.
        EXPECT_EQ(v[("a" + n).c_str()], QString::fromLatin1(r.a));
        EXPECT_EQ(v[("b" + n).c_str()], QString::fromLatin1(r.b));
        EXPECT_EQ(v[("c" + n).c_str()], QString::fromLatin1(r.c));
        EXPECT_EQ(v[("d" + n).c_str()], QString::fromLatin1(r.d));
        EXPECT_EQ(v[("e" + n).c_str()], QString::fromLatin1(r.e));
    }
    EXPECT_EQ(sums.lines()[0].code, QStringLiteral("0100"));
    // The list is zero-based: line n of the variables is entry n - 1, and the twentieth line is
    // the last one read here.
    EXPECT_EQ(sums.lines()[19].code, QStringLiteral("0440"));
    EXPECT_EQ(sums.lines()[1].caption,
              QStringLiteral("   в том числе последний квартал отчетного периода"));
}

TEST_F(FourPersons, DigitCellsStandRightAligned) {
    PfAvFigures sums(PfVariant::Full, 6, true, brackets);
    add(sums);
    sums.finish(6);
    const Vars v = variables(sums);
    // April's insurance total is 7 900. Its last digit stands in Str115, which puts the 7 in
    // Str112 and leaves Str111 before it empty.
    EXPECT_EQ(v["Str111"], QString());
    EXPECT_EQ(v["Str112"], QStringLiteral("7"));
    EXPECT_EQ(v["Str113"], QStringLiteral("9"));
    EXPECT_EQ(v["Str115"], QStringLiteral("0"));
    // The funded total of April is 1 200 + 1 800 = 3 000.
    EXPECT_EQ(v["Nak112"], QStringLiteral("3"));
    EXPECT_EQ(v["Str101"], QString());
    EXPECT_EQ(v["Str212"], QStringLiteral("7"));  // May: 7200
    EXPECT_FALSE(v.vars.contains(QStringLiteral("str001")));
    QMap<QString, QString> decl;
    // Argument 0 selects the quarter, 7 900 + 7 200 + 7 200 = 22 300, whose five digits fill
    // Str011 to Str015. This map keeps the names as written, so they are looked up in their
    // original case.
    sums.writeDigits([&decl](const QString& n, const QString& t) { decl.insert(n, t); }, 0);
    EXPECT_EQ(decl.value(QStringLiteral("Str011")), QStringLiteral("2"));  // quarter: 22300
    EXPECT_EQ(decl.value(QStringLiteral("Str015")), QStringLiteral("0"));
    EXPECT_EQ(decl.value(QStringLiteral("Str010")), QString());
}

TEST_F(FourPersons, BracketsAndRates) {
    PfAvFigures sums(PfVariant::Full, 6, true, brackets);
    add(sums);
    sums.finish(6);
    const Vars v = variables(sums);
    // 52, 53 and 67 in the names stand for columns a, b and c. The last digit is the bracket: 1
    // takes bases up to 100 000, while a base of the next bracket goes whole to 2 and is split
    // into its first 100 000 in 3 and the rest in 4.
    EXPECT_EQ(v["base521"], QStringLiteral("80000"));
    EXPECT_EQ(v["base531"], QString());
    EXPECT_EQ(v["sbase2"], QStringLiteral("300002"));
    EXPECT_EQ(v["base673"], QStringLiteral("100000"));
    EXPECT_EQ(v["base534"], QStringLiteral("20002"));
    EXPECT_EQ(v["novmen673"], QStringLiteral("100000"));
    // The third person's 180 000 less 60 000 of imputed income leaves 120 000, split into 100 000
    // and 20 000.
    EXPECT_EQ(v["novmen674"], QStringLiteral("20000"));
    EXPECT_EQ(v["sbase9"], QStringLiteral("380002"));
    // Both persons of the first group stay in the lowest bracket: 60 000 and, for the leaver, 20
    // 000.
    EXPECT_EQ(v["chis521"], QStringLiteral("2"));
    EXPECT_EQ(v["sChis9"], QStringLiteral("4"));
    EXPECT_EQ(v["chis534"], QString());
    EXPECT_EQ(v["sumstr532"], QStringLiteral("16800"));
    EXPECT_EQ(v["sSumNak2"], QStringLiteral("18000"));
    // The rate agrees with the amounts, 11 200 of 80 000. A bracket without persons shows no rate.
    EXPECT_EQ(v["tarifStr521"], QStringLiteral("14"));
    EXPECT_EQ(v["tarifStr531"], QString());
    EXPECT_EQ(v["tarifstr522"], QString());
    EXPECT_EQ(v["starifnak1"], QString());
}

TEST_F(FourPersons, RegressionRightLeavesOutTheHighestBases) {
    PfAvFigures sums(PfVariant::Full, 6, true, brackets);
    add(sums);
    sums.finish(6);
    const Vars v = variables(sums);
    // April: lists 120000, 80002, 40000, 20000; four persons on average, one left out.
    EXPECT_EQ(v["mes1"], QStringLiteral("4"));
    // kolmes is the number of months since January, so the first month of the second quarter has
    // 4.
    EXPECT_EQ(v["kolmes1"], QStringLiteral("4"));
    EXPECT_EQ(v["summ1"], QStringLiteral("260002"));
    EXPECT_EQ(v["ChelIskl1"], QStringLiteral("1"));
    EXPECT_EQ(v["SumIskl1"], QStringLiteral("120000"));
    EXPECT_EQ(v["BaseVkl1"], QStringLiteral("140002"));
    // The 140 002 left is shared by the three remaining persons, giving 46 667, and over four
    // months that is 11 667.
    EXPECT_EQ(v["SredBase1"], QStringLiteral("46667"));
    EXPECT_EQ(v["BaseMes1"], QStringLiteral("11667"));
    // June: the leaver's entry is 0, the headcount still has him.
    EXPECT_EQ(v["mes3"], QStringLiteral("4"));
    // The total keeps the 20 000 paid to the leaver before May: 180 000 + 120 002 + 60 000 + 20
    // 000.
    EXPECT_EQ(v["summ3"], QStringLiteral("380002"));
    EXPECT_EQ(v["SumIskl3"], QStringLiteral("180000"));
    // 200 002 over three persons is 66 667, and over six months 11 111.
    EXPECT_EQ(v["SredBase3"], QStringLiteral("66667"));
    EXPECT_EQ(v["BaseMes3"], QStringLiteral("11111"));
    // The list runs from the highest base down, so the zero of the leaver stands last.
    EXPECT_EQ(sums.baseList(3).back(), 0);
}

TEST_F(FourPersons, WithoutRegressionTheTestIsEmpty) {
    PfAvFigures sums(PfVariant::Full, 6, false, brackets);
    add(sums);
    sums.finish(6);
    const Vars v = variables(sums);
    // The names are still written, with empty text, so the lookup finds them.
    for (const char* name : {"mes2", "summ2", "kolmes2", "ChelIskl2", "SumIskl2", "BaseVkl2",
                             "SredBase2", "BaseMes2"}) {
        EXPECT_EQ(v[name], QString()) << name;
    }
}

TEST_F(FourPersons, SimpleFormKeepsKopecks) {
    PfAvFigures sums(PfVariant::Simple, 6, true, brackets);
    add(sums);
    sums.finish(6);
    const Vars v = variables(sums);
    EXPECT_EQ(v["b1"], QStringLiteral("120002.40"));
    EXPECT_EQ(v["d3"], QStringLiteral("65000.40"));
    // 35 000 + 60 001.20 + 90 000; the full form prints 185 000 for the same line.
    EXPECT_EQ(v["d2"], QStringLiteral("185001.20"));
    // These names must be absent altogether in the simple form, so the map is asked directly; the
    // lookup operator would report a missing name as a failure.
    EXPECT_FALSE(v.vars.contains(QStringLiteral("e1")));
    EXPECT_EQ(v["base532"], QStringLiteral("120002.40"));
    EXPECT_EQ(v["chis521"], QStringLiteral("2"));
    EXPECT_EQ(v["tarif104"], QStringLiteral("14.00"));
    EXPECT_EQ(v["tarif108"], QString());
    EXPECT_EQ(v["mes1"], QStringLiteral("4"));
    EXPECT_EQ(v["summ1"], QStringLiteral("260001.60"));
    EXPECT_FALSE(v.vars.contains(QStringLiteral("cheliskl1")));
    EXPECT_FALSE(v.vars.contains(QStringLiteral("str115")));
}

TEST(PfAvFigures, ShortPeriodIsTheFirstQuarterAndItsLineIsTheQuarterLine) {
    PfBracketTable brackets;
    PfAvFigures sums(PfVariant::Full, 2, true, brackets);
    // A period of two months is extended to the end of its quarter, and the figures then cover
    // January to March.
    EXPECT_EQ(sums.lastMonth(), 3);
    FakePerson p(same(1, 3, {100.60, 14.08}));
    sums.addPerson(p, 2, 1, 12);
    sums.finish(2);
    const Vars v = variables(sums);
    // 301.80 for the period; its months print 101, 101 and what is left, 100.
    EXPECT_EQ(v["c1"], QStringLiteral("302"));
    EXPECT_EQ(v["c2"], QStringLiteral("302"));
    EXPECT_EQ(v["c3"], QStringLiteral("101"));
    // The last month takes the rounding difference: 302 - 101 - 101 = 100, though 100.60 alone
    // would round to 101.
    EXPECT_EQ(v["c5"], QStringLiteral("100"));
    EXPECT_EQ(v["c11"], QStringLiteral("42"));
    EXPECT_EQ(v["kolmes1"], QStringLiteral("1"));
}

TEST(PfAvFigures, NoPersonsGiveEmptyFiguresAndZeroRegression) {
    PfBracketTable brackets;
    PfAvFigures sums(PfVariant::Full, 9, true, brackets);
    sums.finish(9);
    const Vars v = variables(sums);
    // Amounts, rates and the base total of the regression test stay empty without persons, while
    // its remaining figures print a zero.
    for (const char* name : {"a1", "e20", "d13", "base521", "sbase9", "sChis9", "tarifStr521",
                             "tarifNak671", "novmen529", "summ1"}) {
        EXPECT_EQ(v[name], QString()) << name;
    }
    for (const char* name : {"mes1", "ChelIskl1", "SumIskl1", "BaseVkl1", "SredBase1", "BaseMes1",
                             "Str115", "Nak315"}) {
        EXPECT_EQ(v[name], QStringLiteral("0")) << name;
    }
    // A zero amount fills the last digit cell alone, so the cell before it is empty.
    EXPECT_EQ(v["Str114"], QString());
}

TEST(PfAvFigures, NoImputedIncomeEmptiesTheShares) {
    PfBracketTable brackets;
    PfAvFigures sums(PfVariant::Full, 3, true, brackets);
    FakePerson p(same(1, 3, {1000, 140}));
    sums.addPerson(p, 0, 1, 12);
    sums.finish(3);
    const Vars v = variables(sums);
    EXPECT_EQ(v["a1"], QStringLiteral("3000"));
    // With no imputed income at all, column e is left empty instead of repeating the total of 3
    // 000.
    EXPECT_EQ(v["e1"], QString());
    EXPECT_EQ(v["e11"], QString());
    EXPECT_EQ(v["novmen521"], QString());
    EXPECT_EQ(v["snovmen9"], QString());
}

TEST(PfAvFigures, PersonsLeftOutFollowTheAverageHeadcount) {
    struct Case {
        int persons;
        const char* left;
    };
    // The expected numbers fit 30 percent up to 30 persons and 10 percent above, without the
    // fraction: 4.5 gives 4, 30 gives 9, 3.1 gives 3 and 0.3 gives 0.
    for (const Case c : {Case{15, "4"}, Case{30, "9"}, Case{31, "3"}, Case{1, "0"}}) {
        PfBracketTable brackets;
        PfAvFigures sums(PfVariant::Full, 3, true, brackets);
        for (int i = 0; i < c.persons; ++i) {
            // A different base for each person gives the list a definite order.
            FakePerson p(same(1, 3, {1000.0 + i}));
            sums.addPerson(p, 1, 1, 12);
        }
        sums.finish(3);
        const Vars v = variables(sums);
        EXPECT_EQ(v["ChelIskl1"], QString::fromLatin1(c.left)) << c.persons;
    }
}

TEST(PfAvFigures, MoreLeftOutThanPersonsSumsTheWholeList) {
    PfBracketTable brackets;
    PfAvFigures sums(PfVariant::Full, 3, true, brackets);
    FakePerson p(same(1, 3, {1000}), 20.0);  // shares above one: 20 on average
    sums.addPerson(p, 0, 1, 12);
    sums.finish(3);
    const Vars v = variables(sums);
    // 30 percent of 20 is 6, but the list has one entry. The sum has to stop at its end, so
    // January's 1 000 is left out whole and nothing remains.
    EXPECT_EQ(v["ChelIskl1"], QStringLiteral("6"));
    EXPECT_EQ(v["SumIskl1"], QStringLiteral("1000"));
    EXPECT_EQ(v["BaseVkl1"], QStringLiteral("0"));
}

// An exact half of the last shown digit goes up, on the full form's whole roubles as on the
// simple form's kopecks: June adds 0.50 to a period base of 60 000 and 0.005 to an insurance
// part of 8 400 (8 400.005 has no exact double, whose nearest value lies below the half).
TEST(PfAvFigures, ExactHalvesOfTheShownDigitGoUp) {
    std::map<int, Month> months = same(1, 5, {10000, 1400});
    // The period base becomes 60 000.50 and the insurance part 8 400.005. The first is a half for
    // whole roubles, the second a half for kopecks, so each form rounds up one of the two.
    months[6] = {10000.50, 1400.005};
    struct Case {
        PfVariant variant;
        const char* base;
        const char* insurance;
    };
    for (const Case c :
         {Case{PfVariant::Full, "60001", "8400"}, Case{PfVariant::Simple, "60000.50", "8400.01"}}) {
        PfBracketTable brackets;
        PfAvFigures sums(c.variant, 6, true, brackets);
        FakePerson p(months);
        sums.addPerson(p, 0, 1, 12);
        sums.finish(6);
        const Vars v = variables(sums);
        EXPECT_EQ(v["a1"], QString::fromLatin1(c.base));
        EXPECT_EQ(v["a11"], QString::fromLatin1(c.insurance));
    }
}

// Each total on the printed form is the sum of the parts printed beside it, though the parts
// have kopecks that each round down: three persons, one of each age group, whose insurance
// parts are 1 400.40, 1 200.40 and 800.40 a month give 8 402 + 7 202 + 4 802 = 20 406 for
// line 0300 over six months (20 407.20 rounded as one amount would print 20 407), and
// section 2's total of the insurance part is that same 20 406. The report of the first quarter has
// one period: its quarter line equals the period line and its third month takes the rounding.
TEST(PfAvFigures, EveryPrintedTotalIsTheSumOfItsPrintedParts) {
    // The records run to December, so the same persons serve both report lengths; allMes sums just
    // the months asked for.
    for (int lastMonth : {6, 3}) {
        SCOPED_TRACE(lastMonth);
        PfBracketTable brackets;
        PfAvFigures sums(PfVariant::Full, lastMonth, true, brackets);
        FakePerson p0(same(1, 12, {10000.40, 1400.40}));
        FakePerson p1(same(1, 12, {10000.40, 1200.40, 200.40}));
        FakePerson p2(same(1, 12, {10000.40, 800.40, 600.40}));
        sums.addPerson(p0, 0, 1, 12);
        sums.addPerson(p1, 1, 1, 12);
        sums.addPerson(p2, 2, 1, 12);
        sums.finish(lastMonth);
        const Vars v = variables(sums);
        const auto num = [&v](const QString& name) {
            // Empty text converts to 0, which lets blank cells such as the first group's funded
            // part take part in the sums.
            return v[name.toLatin1().constData()].toLongLong();
        };
        for (int n = 1; n <= 20; ++n) {
            const QString s = QString::number(n);
            EXPECT_EQ(num("d" + s), num("a" + s) + num("b" + s) + num("c" + s)) << n;
        }
        for (const char* x : {"a", "b", "c", "d", "e"}) {
            const QString col = QString::fromLatin1(x);
            for (int j = 0; j < 5; ++j) {
                EXPECT_EQ(num(col + QString::number(6 + j)),
                          num(col + QString::number(11 + j)) + num(col + QString::number(16 + j)))
                    << x << j;
            }
            // Each block of five lines starts with the period, followed by the quarter and its
            // three months.
            for (int first : {1, 6, 11, 16}) {
                EXPECT_EQ(num(col + QString::number(first + 1)),
                          num(col + QString::number(first + 2)) +
                              num(col + QString::number(first + 3)) +
                              num(col + QString::number(first + 4)))
                    << x << first;
            }
        }
        // For three months the groups print 4 201 + 3 601 + 2 401 = 10 203, where 10 203.60
        // rounded as one amount would give 10 204.
        EXPECT_EQ(num("d11"), lastMonth == 6 ? 20406 : 10203);
        // Pairs a field of section 2 with the line that holds its period amount. Bracket digit 9
        // is the total of a group, so it must equal the group's column in that line.
        const std::pair<const char*, int> totals[] = {{"base", 1}, {"sumstr", 11}, {"sumnak", 16}};
        for (const auto& [field, line] : totals) {
            const QString f = QString::fromLatin1(field);
            const QString l = QString::number(line);
            EXPECT_EQ(num(f + "529"), num("a" + l)) << field;
            EXPECT_EQ(num(f + "539"), num("b" + l)) << field;
            EXPECT_EQ(num(f + "679"), num("c" + l)) << field;
        }
        EXPECT_EQ(num("sbase9"), num("d1"));
        EXPECT_EQ(num("sSumStr9"), num("d11"));
        EXPECT_EQ(num("sSumNak9"), num("d16"));
        if (lastMonth == 3) {
            EXPECT_EQ(num("d12"), num("d11"));
        }
    }
}
