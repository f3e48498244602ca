// The scale applied to the bases of a record, figures computed by hand from the Tax Code
// art. 241 and 167-FZ art. 33 (2004 and 2005 wordings).

#include "MemoryEsnInput.h"
#include "core/EsnScale.h"
#include "core/MesESN.h"

#include <gtest/gtest.h>

using namespace melta;
using melta::test::lawScales;
using melta::test::rub;

namespace {

TRecOneMesESN bases(double budget, double pfr, double medical, double fss) {
    TRecOneMesESN r{};
    r[EsnRec::PeriodBudgetBase] = rub(budget);
    r[EsnRec::PeriodPfrBase] = rub(pfr);
    r[EsnRec::PeriodMedicalBase] = rub(medical);
    r[EsnRec::PeriodFssBase] = rub(fss);
    return r;
}

void expectAmounts(const TScaleESNResult& res, std::initializer_list<double> want) {
    int k = 0;
    for (double w : want) {
        EXPECT_EQ(res.amounts[k], rub(w))
            << "amount " << k << " is " << res.amounts[k].toString(4).toStdString();
        ++k;
    }
}

TEST(TaxKopecks, RoundsToWholeKopecksWithHalvesUp) {
    struct Case {
        double base, rate, want;
    } cases[] = {
        {0.25, 2, 0.01},  // half a kopeck goes up, not to the even 0
        {0.75, 2, 0.02},  // 1.5 kopecks
        {0.24, 2, 0.00},  // 0.48 kopecks
        {0.55, 15.8, 0.09}, {100000, 28, 28000}, {12345.67, 3.4, 419.75},  // 419.75278
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaxKopecks(rub(c.base), rub(c.rate)), rub(c.want)) << c.base << " at " << c.rate;
    }
}

TEST(CalcESNScale, RegressiveBracketsOf2004WithoutRelief) {
    struct Case {
        double base;
        std::array<double, 6> taxes;  // budget, FFOMS, TFOMS, FSS, PFR insurance, funded (group 2)
    } cases[] = {
        {90000, {25200, 180, 3060, 3600, 7200, 5400}},      // first bracket, no fixed sum
        {100000, {28000, 200, 3400, 4000, 8000, 6000}},     // the bound itself
        {250000, {51700, 350, 6250, 7300, 14750, 11100}},   // 28000 + 15.8 % of 150000
        {500000, {75400, 600, 9000, 10600, 21500, 16200}},  // 59600 + 7.9 %, 8400 + 1.1 %
        {700000, {85300, 700, 9900, 11700, 23750, 17900}},
        {100000.55, {28000.09, 200, 3400.01, 4000.01, 8000.02, 6000.02}},  // kopecks before the sum
    };
    for (const Case& c : cases) {
        TRecOneMesESN r = bases(c.base, c.base, c.base, c.base);
        const TScaleESNResult res = CalcESNScale(r, true, lawScales(2004, 2), true);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(res.amounts[k], rub(c.taxes[k])) << c.base << " tax " << k;
        }
        for (int k = 6; k < 10; ++k) {
            EXPECT_TRUE(res.amounts[k].isZero()) << "no disabled payments, no relief";
        }
        EXPECT_TRUE(r[EsnRec::PeriodPfrImputedInsurance].isZero())
            << "an early year writes no imputed share";
    }
}

TEST(CalcESNScale, MaximumRatesTakeTheFirstRowWhateverTheBase) {
    TRecOneMesESN r = bases(500000, 500000, 500000, 500000);
    const TScaleESNResult res = CalcESNScale(r, false, lawScales(2004, 1), true);
    expectAmounts(res, {140000, 1000, 17000, 20000, 60000, 10000});
    EXPECT_EQ(res.rates[kTaxBudget], rub(28));
    EXPECT_EQ(res.rates[kTaxPfrIns], rub(12));
    EXPECT_EQ(res.rates[kTaxPfrFund], rub(2));
}

TEST(CalcESNScale, RatesAreThoseOfTheBracketReached) {
    TRecOneMesESN r = bases(250000, 250000, 250000, 250000);
    const TScaleESNResult res = CalcESNScale(r, true, lawScales(2004, 2), true);
    const std::array<Money, 6> want{rub(15.8), rub(0.1), rub(1.9), rub(2.2), rub(4.5), rub(3.4)};
    EXPECT_EQ(res.rates, want);
}

// 150000 paid, 40000 of it to a disabled person: 2004 takes the disabled amount out of the
// budget, medical and FSS bases, finds the bracket on the whole income and deducts the
// relief at the first rate; the budget relief is net of the PFR rates.
TEST(CalcESNScale, DisabledPersonsReliefBefore2005) {
    TRecOneMesESN r = bases(110000, 150000, 110000, 110000);
    r[EsnRec::PeriodExemptInvalid] = rub(40000);
    const TScaleESNResult res = CalcESNScale(r, true, lawScales(2004, 2), true);
    // 28000 + 15.8 % of 50000 - 28 % of 40000; the PFR parts on the whole 150000.
    expectAmounts(res, {24700, 170, 2990, 3500, 10250, 7700, 5600, 80, 1360, 1600});
}

// From 2005 the disabled amount stays in every base; the relief is deducted from the tax
// and the budget part is reduced by both PFR parts.
TEST(CalcESNScale, DisabledPersonsReliefFrom2005) {
    TRecOneMesESN r = bases(150000, 150000, 150000, 150000);
    r[EsnRec::PeriodExemptInvalid] = rub(40000);
    const TScaleESNResult res = CalcESNScale(r, true, lawScales(2005, 2), false);
    // budget: 20 % of 150000 - 15000 - 6000 - (20 - 10 - 4) % of 40000
    expectAmounts(res, {6600, 880, 2200, 3520, 15000, 6000, 2400, 320, 800, 1280});
}

// 200000 paid, 50000 of it on imputed-income activity: the PFR parts fall on it in
// proportion, and only the rest reduces the budget part.
TEST(CalcESNScale, ImputedIncomeShareFrom2005) {
    TRecOneMesESN r = bases(150000, 200000, 150000, 150000);
    r[EsnRec::PeriodExemptImputed] = rub(50000);
    const TScaleESNResult res = CalcESNScale(r, true, lawScales(2005, 2), false);
    EXPECT_EQ(r[EsnRec::PeriodPfrImputedInsurance], rub(5000));  // 20000 * 50000 / 200000
    EXPECT_EQ(r[EsnRec::PeriodPfrImputedFunded], rub(2000));
    expectAmounts(res, {9000, 1200, 3000, 4800, 20000, 8000});
}

TEST(CalcESNScale, AmountsAreWhatRemainsAfterEarlierMonths) {
    TRecOneMesESN r = bases(250000, 250000, 250000, 250000);
    // Charged for the period, the last month's 2000 included.
    r[EsnRec::PeriodBudgetTax] = rub(50000);
    r[EsnRec::MonthBudgetTax] = rub(2000);
    r[EsnRec::PeriodPfrInsurance] = rub(20000);
    r[EsnRec::MonthPfrInsurance] = rub(0);
    const TScaleESNResult res = CalcESNScale(r, true, lawScales(2005, 2), false);
    // 2005, 250000: budget 50000 - 25000 - 10000 = 15000, less 48000 charged before.
    EXPECT_EQ(res.amounts[kTaxBudget], rub(15000 - 48000));
    EXPECT_EQ(res.amounts[kTaxPfrIns], rub(25000 - 20000));
    EXPECT_EQ(res.amounts[kTaxPfrFund], rub(10000));
}

TEST(CalcESNScale, BaseBeyondTheLastBoundIsAnError) {
    EsnScaleSet s = lawScales(2005, 2);
    s.esn[2].pop_back();  // TFOMS ends at 600000
    TRecOneMesESN r = bases(700000, 700000, 700000, 700000);
    const TRecOneMesESN before = r;
    try {
        CalcESNScale(r, true, s, false);
        FAIL() << "no error";
    } catch (const EsnScaleError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("700000.00"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("фонд 2"))) << e.what();
    }
    EXPECT_EQ(0, std::memcmp(&r, &before, sizeof r));
    // With the maximum rates the first row serves any base.
    EXPECT_NO_THROW(CalcESNScale(r, false, s, false));
}

TEST(CalcESNScale, EmptyScaleIsAnError) {
    EsnScaleSet s = lawScales(2005, 1);
    s.pfrFunded.clear();
    TRecOneMesESN r = bases(1000, 1000, 1000, 1000);
    try {
        CalcESNScale(r, false, s, false);
        FAIL() << "no error";
    } catch (const EsnScaleError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("накопительная"))) << e.what();
    }
}

}  // namespace
