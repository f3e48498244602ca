// The ESN card kinds over hand-made records: each branch of IsBj and NBj, imputed payments,
// the year-to-date blanking, the regime card's sections and the summary's arrays.
#include "reports/cards/CardFigures.h"
#include "reports/cards/CardPerson.h"

#include "core/MesESN.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace melta;

namespace {

using Vars = QHash<QString, QString>;

// The sink keeps a reference, so vars must outlive it. Inserting replaces an earlier value under
// the same name, so vars.size() counts distinct names and not calls.
CardSink into(Vars& vars) {
    return [&vars](const QString& n, const QString& v) { vars.insert(n, v); };
}

Money rub(double r) {
    return Money::fromDouble(r);
}

// A record with the same figures as month amounts and as period amounts.
struct Amounts {
    // Everything defaults to zero, so a case names only the amounts that matter to it.
    double income = 0, budget = 0, ffoms = 0, tfoms = 0, fss = 0, pfrIns = 0, pfrFund = 0;
    double impIns = 0, impFund = 0, invalid = 0, imputed = 0, profit = 0, benefit = 0;
};

// Month and period slots get the same value, so both card lines can be checked against one
// expected text. It also means that period amounts are not running sums here.
TRecOneMesESN record(const Amounts& a) {
    TRecOneMesESN r{};
    // Writes one amount to its month slot and to its period slot; both indexes have to belong to
    // the same kind of amount.
    const auto both = [&r](int month, int period, double v) {
        r[month] = rub(v);
        r[period] = rub(v);
    };
    both(EsnRec::MonthIncome, EsnRec::PeriodIncome, a.income);
    both(EsnRec::MonthBudgetTax, EsnRec::PeriodBudgetTax, a.budget);
    both(EsnRec::MonthFfomsTax, EsnRec::PeriodFfomsTax, a.ffoms);
    both(EsnRec::MonthTfomsTax, EsnRec::PeriodTfomsTax, a.tfoms);
    both(EsnRec::MonthFssTax, EsnRec::PeriodFssTax, a.fss);
    both(EsnRec::MonthPfrInsurance, EsnRec::PeriodPfrInsurance, a.pfrIns);
    both(EsnRec::MonthPfrFunded, EsnRec::PeriodPfrFunded, a.pfrFund);
    both(EsnRec::MonthPfrImputedInsurance, EsnRec::PeriodPfrImputedInsurance, a.impIns);
    both(EsnRec::MonthPfrImputedFunded, EsnRec::PeriodPfrImputedFunded, a.impFund);
    both(EsnRec::MonthExemptInvalid, EsnRec::PeriodExemptInvalid, a.invalid);
    both(EsnRec::MonthExemptImputed, EsnRec::PeriodExemptImputed, a.imputed);
    // The month exemptions are addressed by an offset from MonthExempt, while the period ones have
    // indexes of their own.
    both(EsnRec::MonthExempt + kExemptProfit, EsnRec::PeriodExemptProfit, a.profit);
    both(EsnRec::MonthExempt + kExemptBenefit, EsnRec::PeriodExemptBenefit, a.benefit);
    return r;
}

struct KindCase {
    const char* name;
    Amounts amounts;
    // kind -> expected text on both lines
    std::vector<std::pair<const char*, const char*>> expected;
};

// The sign of the disability benefit picks the branch. Without one, NBj is the budget tax less
// PFR: 2000 - 1400 = 600. With a benefit of 1000 and a budget tax of 1000, NBj is 500, half the
// tax, and IsBj is 500 + 1400 + 140 = 2040. A benefit of -1000 takes the first branch, so NBj is
// 1000 - 1400 = -400. Imputed payments come off first: NPf is (700 - 210) + (100 - 30) = 560. A
// zero amount is printed as empty text.
TEST(CardKinds, EachBranchOnTheMonthAndTheYearLine) {
    const std::vector<KindCase> cases = {
        {"no benefit",
         {.income = 10000, .budget = 2000, .fss = 300, .pfrIns = 1000, .pfrFund = 400},
         {{"Vsego", "10000.00"},
          {"BaseESN", "10000.00"},
          {"BaseFSS", "10000.00"},
          {"IsBj", "2000.00"},
          {"NPf", "1400.00"},
          {"NBj", "600.00"},
          {"IsFSS", "300.00"},
          {"InvBj", ""},
          {"LgotInv", ""}}},
        {"a benefit of 1000",
         {.income = 5000, .budget = 1000, .pfrIns = 1000, .pfrFund = 400, .invalid = 1000},
         {{"IsBj", "2040.00"},
          {"NBj", "500.00"},
          {"InvBj", "140.00"},
          {"InvFSS", "40.00"},
          {"InvFOMS", "2.00"},
          {"InvTOMS", "34.00"},
          {"IsFSS", "40.00"},
          {"LgotInv", "1000.00"}}},
        {"a negative benefit stays without benefit",
         {.income = 5000, .budget = 1000, .pfrIns = 1000, .pfrFund = 400, .invalid = -1000},
         {{"IsBj", "720.00"}, {"NBj", "-400.00"}, {"InvBj", "-140.00"}}},
        {"imputed payments",
         {.income = 8000,
          .budget = 500,
          .pfrIns = 700,
          .pfrFund = 100,
          .impIns = 210,
          .impFund = 30,
          .imputed = 3000,
          .profit = 1000,
          .benefit = 500},
         {{"Vsego", "5000.00"},
          {"NoMin", "1000.00"},
          {"NoObl", "500.00"},
          {"BaseESN", "3500.00"},
          {"NPf", "560.00"},
          {"NPfStr", "490.00"},
          {"NPfNak", "70.00"},
          {"NBj", "-60.00"},
          {"NPos", "500.00"}}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vars vars;
        SetCardRow(into(vars), record(c.amounts), 3, false);
        // One month writes 60 names over its two lines; twelve months make the 720 expected
        // further down.
        EXPECT_EQ(vars.size(), 60);
        for (const auto& [kind, text] : c.expected) {
            const QString k = QString::fromLatin1(kind);
            EXPECT_EQ(vars.value(QStringLiteral("Arr_") + k + QStringLiteral("Mes_3")),
                      QString::fromUtf8(text))
                << kind;
            EXPECT_EQ(vars.value(QStringLiteral("Arr_") + k + QStringLiteral("God_3")),
                      QString::fromUtf8(text))
                << kind;
        }
        // The rate columns stay blank on the month line. A name that was not written would read as
        // empty too, so the count above matters here.
        for (const char* rate : {"StFb", "StFSS", "StOMS", "StStr", "StNak"}) {
            EXPECT_TRUE(
                vars.value(QStringLiteral("Arr_%1Mes_3").arg(QLatin1String(rate))).isEmpty());
        }
    }
}

// NBj = IsBj - NPf - InvBj has to hold in both branches: a benefit of 0 takes the one without
// benefit, the other two values the one with it. The negative case above is outside this rule: 720
// - 1400 + 140 is -540, not -400.
TEST(CardKinds, IdentityOfTheBudgetColumnHolds) {
    for (double invalid : {0.0, 1000.0, 2500.5}) {
        const auto v = CardKindValues(record({.income = 9000,
                                              .budget = 1700,
                                              .pfrIns = 900,
                                              .pfrFund = 300,
                                              .impIns = 90,
                                              .invalid = invalid}),
                                      CardLine::Year);
        // Values come in the order of CardKinds(), so a kind is found by its position there. The
        // name must be in that list, as indexOf gives -1 otherwise, and its value must be present
        // to be dereferenced.
        const auto at = [&v](const char* kind) {
            return *v[static_cast<std::size_t>(CardKinds().indexOf(QLatin1String(kind)))];
        };
        // Compared with a small tolerance, since the amounts are converted to double.
        EXPECT_NEAR(static_cast<double>(at("NBj")),
                    static_cast<double>(at("IsBj") - at("NPf") - at("InvBj")), 1e-6);
    }
}

// After the last month with income the year-to-date line would only repeat itself, so it is blank,
// while the month line goes on showing what its record holds.
TEST(CardMonths, YearLineIsBlankAfterTheLastIncomeMonth) {
    std::array<TRecOneMesESN, 12> months{};
    for (int m = 0; m < 12; ++m) {
        // Each month has its own amount, 1000 to 12000, so a value taken from a neighbouring month
        // would show.
        months[static_cast<std::size_t>(m)] = record({.income = 1000.0 * (m + 1)});
    }
    Vars vars;
    SetCardMonths(into(vars), months, 6);
    // All twelve months are written on both lines; the blanked cells are set to empty text and not
    // left out.
    EXPECT_EQ(vars.size(), 720);
    EXPECT_EQ(vars.value("Arr_VsegoGod_6"), "6000.00");
    EXPECT_EQ(vars.value("Arr_VsegoMes_7"), "7000.00");
    for (int m = 7; m <= 12; ++m) {
        for (const QString& kind : CardKinds()) {
            EXPECT_TRUE(vars.value(CardVariableName(kind, CardLine::Year, m)).isEmpty());
        }
    }
}

TEST(CardArrays, SummaryTakesItsBranchFromTheTotalBenefit) {
    // Two persons' year-to-date amounts summed: 2000 + 1800 budget, 1200 + 1200 PFR, one
    // benefit of 1000. Alone the second person's NBj would be 600 and the first's 1000.
    std::array<TRecOneMesESN, 12> totals{};
    // A reference to the entry for month 12, so the assignments below go into totals itself.
    TRecOneMesESN& dec = totals[11];
    dec[EsnRec::PeriodBudgetTax] = rub(3800);
    dec[EsnRec::PeriodPfrInsurance] = rub(2000);
    dec[EsnRec::PeriodPfrFunded] = rub(400);
    dec[EsnRec::PeriodExemptInvalid] = rub(1000);
    Vars vars;
    FillCardArrays(into(vars), totals);
    EXPECT_EQ(vars.size(), 720);
    // 1900 + 2400 + 140: half the budget tax, the PFR payments and the part due to the benefit.
    EXPECT_EQ(vars.value("Arr_IsBjGod_12"), "4440.00");
    // Half of the summed 3800, because the total benefit is above zero. Adding up the persons' own
    // figures would give 1000 + 600 = 1600 instead.
    EXPECT_EQ(vars.value("Arr_NBjGod_12"), "1900.00");
    // Only period slots were filled, so the month line has nothing but zeros and prints blank.
    EXPECT_EQ(vars.value("Arr_IsBjMes_12"), "");

    Vars zero;
    FillCardArrays(into(zero), std::array<TRecOneMesESN, 12>{});
    for (const QString& v : zero) {
        EXPECT_TRUE(v.isEmpty());
    }
}

// Section 1 is the income outside the imputed regime, section 2 the imputed part and section 3
// both together: 7000 + 3000 = 10000. The exemptions of 500 and 100 lower the base of sections 1
// and 3 only, so the bases are 6400, 3000 and 9400. NPf splits likewise: 1120 + 480 = 1600.
TEST(RegimeCard, ThreeSectionsAndTheSuppressedOnes) {
    std::array<TRecOneMesESN, 12> months{};
    // Every month is alike, so differences between rows come from the section or from the last
    // income month.
    for (auto& r : months) {
        r = record({.income = 10000,
                    .pfrIns = 1400,
                    .pfrFund = 200,
                    .impIns = 420,
                    .impFund = 60,
                    .imputed = 3000,
                    .profit = 500,
                    .benefit = 100});
    }
    Vars all;
    for (int s = 1; s <= 3; ++s) {
        SetRegimeSection(into(all), s, months, 3, 1);
    }
    // Each of the 36 month rows writes 18 names. The extra one is Razdel, which the three sections
    // share.
    EXPECT_EQ(all.size(), 1 + 3 * 12 * 18);
    struct Row {
        int section;
        const char* kind;
        const char* text;
    };
    for (const Row& row :
         {Row{1, "Vsego", "7000.00"}, Row{2, "Vsego", "3000.00"}, Row{3, "Vsego", "10000.00"},
          Row{1, "NoMin", ""}, Row{2, "NoMin", "500.00"}, Row{3, "NoMin", "500.00"},
          Row{1, "BaseESN", "6400.00"}, Row{2, "BaseESN", "3000.00"}, Row{3, "BaseESN", "9400.00"},
          Row{1, "NPf", "1120.00"}, Row{2, "NPf", "480.00"}, Row{3, "NPf", "1600.00"},
          Row{2, "NPfStr", "420.00"}, Row{3, "NPfNak", "200.00"}}) {
        // Month 2 lies before the last income month 3, so the month and year lines are both
        // filled.
        const int n = RegimeRowIndex(row.section, 2);
        EXPECT_EQ(all.value(QStringLiteral("Arr_%1Mes_%2").arg(QLatin1String(row.kind)).arg(n)),
                  QLatin1String(row.text))
            << row.section << row.kind;
        EXPECT_EQ(all.value(QStringLiteral("Arr_%1God_%2").arg(QLatin1String(row.kind)).arg(n)),
                  QLatin1String(row.text));
    }
    EXPECT_EQ(all.value("Arr_VsegoGod_4"), "");  // month 4 after the last income month 3
    // Only the year line is blanked after month 3.
    EXPECT_EQ(all.value("Arr_VsegoMes_4"), "7000.00");
    // These two fix the row numbering: both fit 13 rows per section, as 13 + 1 = 14 and 26 + 12 =
    // 38.
    EXPECT_EQ(RegimeRowIndex(2, 1), 14);
    EXPECT_EQ(RegimeRowIndex(3, 12), 38);

    Vars tip0;
    for (int s = 1; s <= 3; ++s) {
        // With 0 as the last argument only section 2 keeps its month figures; sections 1 and 3 are
        // still written, but blank.
        SetRegimeSection(into(tip0), s, months, 12, 0);
    }
    // Row 15 is month 2 of section 2.
    EXPECT_EQ(tip0.value("Arr_VsegoMes_15"), "3000.00");
    EXPECT_EQ(tip0.value("Arr_NPfGod_15"), "480.00");
    for (int m = 1; m <= 12; ++m) {
        for (int s : {1, 3}) {
            for (const QString& kind : RegimeKinds()) {
                EXPECT_TRUE(
                    tip0.value(CardVariableName(kind, CardLine::Month, RegimeRowIndex(s, m)))
                        .isEmpty());
            }
        }
    }
    // Each call overwrites the title under the same name, so the section set last is the one that
    // remains.
    EXPECT_EQ(tip0.value("Razdel"), RegimeSectionTitle(3));
}

// A region that is found is put in capitals right after the postcode, with a comma behind it; an
// unknown code gives the same form as no region at all. A town or settlement equal to the district
// is not repeated. House, building and flat are dropped together with their prefixes when empty.
TEST(CardAddress, RegionTownAndSettlement) {
    // Knows one code only, so 99 takes the path of a region that is not found.
    const RegionLookup region = [](const QString& code) -> std::optional<QString> {
        if (code == QLatin1String("77")) {
            return QStringLiteral("Москва г");
        }
        return std::nullopt;
    };
    struct Case {
        const char* name;
        CardAddressFields fields;
        // The blank before a comma, as in "МОСКВА ,", is part of the expected text and must be
        // kept exactly.
        const char* text;
    };
    const Case cases[] = {
        {"region found",
         {"101000", "77", "ЦЕНТР", "МОСКВА", "", "ТВЕРСКАЯ", "5", "", "12"},
         "101000 МОСКВА Г, ЦЕНТР МОСКВА , ТВЕРСКАЯ, Д.5, КВ.12"},
        {"region not found",
         {"101000", "99", "ЦЕНТР", "МОСКВА", "", "ТВЕРСКАЯ", "5", "2", "12"},
         "101000, ЦЕНТР МОСКВА , ТВЕРСКАЯ, Д.5, КОР.2, КВ.12"},
        {"no region, town equals district",
         {"101000", "", "ЦЕНТР", "ЦЕНТР", "", "ЛЕНИНА", "", "", ""},
         "101000, ЦЕНТР , ЛЕНИНА"},
        {"settlement equals district",
         {"101000", "", "ЦЕНТР", "", "ЦЕНТР", "ЛЕНИНА", "1", "", ""},
         "101000, ЦЕНТР, ЛЕНИНА, Д.1"},
        {"settlement of its own",
         {"101000", "", "РАЙОН", "ГОРОД", "СЕЛО", "ЛЕНИНА", "", "", ""},
         "101000, РАЙОН ГОРОД СЕЛО, ЛЕНИНА"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CardAddress(c.fields, region), QString::fromUtf8(c.text)) << c.name;
    }
}

// Only groups 1 to 3 have a text; 0 and 4, the values just outside, give an empty string.
TEST(CardAddress, DisabilityGroupText) {
    EXPECT_EQ(CardGroupInvText(1), QStringLiteral("I группа"));
    EXPECT_EQ(CardGroupInvText(3), QStringLiteral("III группа"));
    EXPECT_EQ(CardGroupInvText(4), QString());
    EXPECT_EQ(CardGroupInvText(0), QString());
}

}  // namespace
