// The scales a new installation receives, checked against the statute itself: the totals
// of НК РФ ст. 241 п. 1 (the "Итого" column) and of 167-ФЗ ст. 22, the continuity of every
// bracket, and a year's income of 700 000 worked by hand.

#include "core/RefBook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace melta;

namespace {

struct Bracket {
    double baz, proc, sum;
};
using Scale = std::vector<Bracket>;

constexpr double kTop = 999999999;

QString keyText(const xbase::Value& v) {
    if (v.type == xbase::Value::Type::Logical)
        return QString::fromLatin1(v.logical ? "T" : "F");
    return v.text.trimmed();
}

// The brackets of one scale, by BAZ as the table's index orders them.
Scale scaleOf(const RefBook& book, const QStringList& fields, const QStringList& key) {
    Scale rows;
    for (int r = 0; r < book.rowCount(); ++r) {
        bool match = true;
        for (int f = 0; f < fields.size(); ++f)
            match = match && keyText(book.value(r, fields[f])) == key[f];
        if (match)
            rows.push_back({book.value(r, QStringLiteral("BAZ")).number,
                            book.value(r, QStringLiteral("PROC")).number,
                            book.value(r, QStringLiteral("SUM")).number});
    }
    std::sort(rows.begin(), rows.end(),
              [](const Bracket& a, const Bracket& b) { return a.baz < b.baz; });
    return rows;
}

Scale esnScale(int year, int org, int fund) {
    return scaleOf(RefBook::builtIn(QStringLiteral("TESN_%1").arg(year)),
                   {QStringLiteral("ORG"), QStringLiteral("FOND")},
                   {QString::number(org), QString::number(fund)});
}

Scale pfrScale(int year, int org, int group, bool funded) {
    return scaleOf(
        RefBook::builtIn(QStringLiteral("T_PFR_%1").arg(year)),
        {QStringLiteral("ORG"), QStringLiteral("VOZR_GR"), QStringLiteral("L_NAKOP")},
        {QString::number(org), QString::number(group), QString::fromLatin1(funded ? "T" : "F")});
}

// The tax of a base: the fixed sum of its bracket plus the rate above the lower bound.
double taxOf(const Scale& s, double base) {
    double lower = 0;
    for (const Bracket& b : s) {
        if (base <= b.baz)
            return b.sum + (base - lower) * b.proc / 100;
        lower = b.baz;
    }
    return NAN;
}

// Each bracket's sum is the previous sum plus its rate times its width; the first starts
// at 0 and the last is above any base.
void expectContinuous(const Scale& s, const std::string& what) {
    ASSERT_FALSE(s.empty()) << what;
    EXPECT_EQ(s.front().sum, 0) << what;
    EXPECT_EQ(s.back().baz, kTop) << what << ": the last bracket must exceed any base";
    for (size_t i = 1; i < s.size(); ++i) {
        const double lower = i > 1 ? s[i - 2].baz : 0;
        EXPECT_NEAR(s[i].sum, s[i - 1].sum + (s[i - 1].baz - lower) * s[i - 1].proc / 100, 0.001)
            << what << " bracket " << i;
    }
}

// The sum of several scales bracket by bracket equals the statute's total scale.
void expectSumsTo(const std::vector<Scale>& parts, const Scale& total, const std::string& what) {
    for (const Scale& p : parts)
        ASSERT_EQ(p.size(), total.size()) << what;
    for (size_t i = 0; i < total.size(); ++i) {
        double proc = 0, sum = 0;
        for (const Scale& p : parts) {
            EXPECT_EQ(p[i].baz, total[i].baz) << what << " bracket " << i;
            proc += p[i].proc;
            sum += p[i].sum;
        }
        EXPECT_NEAR(proc, total[i].proc, 1e-9) << what << " bracket " << i << " rate";
        EXPECT_NEAR(sum, total[i].sum, 1e-6) << what << " bracket " << i << " sum";
    }
}

// НК РФ ст. 241 п. 1, column "Итого" of table 1 (employers) and table 2 (agricultural
// producers); 2004 in the wording of 118-ФЗ, 2005 in that of 70-ФЗ.
struct Totals {
    int year, org;
    Scale total;
};
const Totals kEsnTotals[] = {
    {2004, 0, {{100000, 35.6, 0}, {300000, 20, 35600}, {600000, 10, 75600}, {kTop, 2, 105600}}},
    {2004, 1, {{100000, 26.2, 0}, {300000, 20, 26200}, {600000, 10, 66200}, {kTop, 2, 96200}}},
    {2005, 0, {{280000, 26, 0}, {600000, 10, 72800}, {kTop, 2, 104800}}},
    {2005, 1, {{280000, 20, 0}, {600000, 10, 56000}, {kTop, 2, 88000}}},
};

// 167-ФЗ ст. 22 п. 2 (and ст. 33 п. 3 for agricultural producers): the whole contribution,
// which the insurance and funded parts of every age group share.
const Totals kPfrTotals[] = {
    {2004, 0, {{100000, 14, 0}, {300000, 7.9, 14000}, {600000, 3.95, 29800}, {kTop, 0, 41650}}},
    {2004, 1, {{100000, 10.3, 0}, {300000, 7.9, 10300}, {600000, 3.95, 26100}, {kTop, 0, 37950}}},
    {2005, 0, {{280000, 14, 0}, {600000, 5.5, 39200}, {kTop, 0, 56800}}},
    {2005, 1, {{280000, 10.3, 0}, {600000, 5.5, 28840}, {kTop, 0, 46440}}},
};

std::string label(int year, int org) {
    return std::to_string(year) + " org " + std::to_string(org);
}

}  // namespace

TEST(ScaleLaw, EsnFundsAddToTheStatutesTotals) {
    for (const Totals& t : kEsnTotals) {
        expectContinuous(t.total, label(t.year, t.org) + " total");
        std::vector<Scale> funds;
        for (int fund = 0; fund < 4; ++fund) {
            funds.push_back(esnScale(t.year, t.org, fund));
            expectContinuous(funds.back(), label(t.year, t.org) + " fund " + std::to_string(fund));
        }
        expectSumsTo(funds, t.total, label(t.year, t.org));
    }
}

TEST(ScaleLaw, PfrPartsOfEveryAgeGroupAddToTheWholeContribution) {
    for (const Totals& t : kPfrTotals) {
        expectContinuous(t.total, label(t.year, t.org) + " total");
        for (int group = 0; group < 3; ++group) {
            const std::string what = label(t.year, t.org) + " group " + std::to_string(group);
            const Scale insurance = pfrScale(t.year, t.org, group, false);
            const Scale funded = pfrScale(t.year, t.org, group, true);
            expectContinuous(insurance, what + " insurance");
            expectContinuous(funded, what + " funded");
            expectSumsTo({insurance, funded}, t.total, what);
        }
    }
}

// Who pays to the funded part: in 2004 groups 1 and 2 (ст. 33 п. 2, 3 of the first wording);
// from 2005 only group 2, at 4 % of the first bracket (ст. 33 in the wording of 70-ФЗ).
TEST(ScaleLaw, FundedPartByYearAndAgeGroup) {
    const struct {
        int year, group;
        double firstFunded;
    } cases[] = {
        {2004, 0, 0}, {2004, 1, 2}, {2004, 2, 6}, {2005, 0, 0}, {2005, 1, 0}, {2005, 2, 4},
    };
    for (const auto& c : cases)
        for (int org : {0, 1})
            EXPECT_EQ(pfrScale(c.year, org, c.group, true).front().proc, c.firstFunded)
                << label(c.year, org) << " group " << c.group;
}

// One person with 700 000 in the year, by hand from the statute.
// 2004 employers: budget 83 300 + 2 % of 100 000; FFOMS 700; TFOMS 9 900; FSS 11 700.
// 2004 agricultural: budget 75 900 + 2 000; 600; 9 100; 10 600.
// 2005 employers: budget 81 280 + 2 000; 3 840; 7 200; 12 480.
// 2005 agricultural: budget 69 520 + 2 000; 1 880; 7 760; 8 840.
// PFR above 600 000 is the fixed sum of the last bracket of each part.
TEST(ScaleLaw, AYearsIncomeOf700000ByHand) {
    const struct {
        int year, org;
        double budget, ffoms, tfoms, fss;
        double pfr[3][2];  // insurance, funded by age group
    } cases[] = {
        {2004, 0, 85300, 700, 9900, 11700, {{41650, 0}, {35450, 6200}, {23750, 17900}}},
        {2004, 1, 77900, 600, 9100, 10600, {{37950, 0}, {31750, 6200}, {20050, 17900}}},
        {2005, 0, 83280, 3840, 7200, 12480, {{56800, 0}, {56800, 0}, {40480, 16320}}},
        {2005, 1, 71520, 1880, 7760, 8840, {{46440, 0}, {46440, 0}, {30120, 16320}}},
    };
    constexpr double kIncome = 700000;
    for (const auto& c : cases) {
        const std::string what = label(c.year, c.org);
        const double esn[4] = {c.budget, c.ffoms, c.tfoms, c.fss};
        for (int fund = 0; fund < 4; ++fund)
            EXPECT_NEAR(taxOf(esnScale(c.year, c.org, fund), kIncome), esn[fund], 0.001)
                << what << " fund " << fund;
        for (int group = 0; group < 3; ++group) {
            EXPECT_NEAR(taxOf(pfrScale(c.year, c.org, group, false), kIncome), c.pfr[group][0],
                        0.001)
                << what << " group " << group << " insurance";
            EXPECT_NEAR(taxOf(pfrScale(c.year, c.org, group, true), kIncome), c.pfr[group][1],
                        0.001)
                << what << " group " << group << " funded";
        }
    }
}
