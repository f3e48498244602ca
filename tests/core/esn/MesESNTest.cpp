// The month calculation over rows held in memory: bases and exempt amounts by reduction code,
// the stored and the automatic mode, and the check of a card. Figures by hand from the law.

#include "MemoryEsnInput.h"
#include "core/MesESN.h"

#include <gtest/gtest.h>

using namespace melta;
using melta::test::MemoryEsnInput;
using melta::test::rub;

namespace {

// Only the year and the mode are set. With autoEsn off, taxes are read from the stored months;
// with it on, they are computed from the scales.
EsnSettings year(int y, bool autoEsn = false) {
    EsnSettings s;
    s.year = y;
    s.autoEsn = autoEsn;
    return s;
}

// For tests that need only the record: the list of income lines is dropped. As in OneMenAllMesESN,
// the last month comes before the first.
TRecOneMesESN calc(MemoryEsnInput& in, const EsnSettings& s, int last, int first) {
    TRecOneMesESN r;
    TListBaseESN list;
    OneMenAllMesESN(in, s, last, first, r, list);
    return r;
}

// Goes through every slot of the record, so a value left in a slot that a test does not name is
// found too.
bool allZero(const TRecOneMesESN& r) {
    for (int k = 0; k < TRecOneMesESN::kSize; ++k) {
        if (!r[k].isZero()) {
            return false;
        }
    }
    return true;
}

// Bases of the period: budget, PFR, medical, FSS.
std::array<Money, 4> periodBases(const TRecOneMesESN& r) {
    return {r[EsnRec::PeriodBudgetBase], r[EsnRec::PeriodPfrBase], r[EsnRec::PeriodMedicalBase],
            r[EsnRec::PeriodFssBase]};
}
// The same four bases for the last month of the period alone.
std::array<Money, 4> monthBases(const TRecOneMesESN& r) {
    return {r[EsnRec::MonthBudgetBase], r[EsnRec::MonthPfrBase], r[EsnRec::MonthMedicalBase],
            r[EsnRec::MonthFssBase]};
}
std::array<Money, 4> all4(double v) {
    return {rub(v), rub(v), rub(v), rub(v)};
}

TEST(MesESN, LastBeforeFirstGivesAZeroRecordInBothModes) {
    for (bool autoEsn : {false, true}) {
        MemoryEsnInput in;
        in.income(3, {}, 10000);
        // March has both income and stored taxes, so a calculation that ignored the reversed range
        // would show up in either mode.
        in.stored[3] = {rub(1), rub(1), rub(1), rub(1), rub(1), rub(1)};
        TRecOneMesESN r;
        // Put in beforehand to show that the calculation clears the record even when it has
        // nothing to compute.
        r[EsnRec::MonthIncome] = rub(5);
        TListBaseESN list;
        OneMenAllMesESN(in, year(2005, autoEsn), 2, 3, r, list);
        EXPECT_TRUE(allZero(r)) << autoEsn;
    }
}

TEST(MesESN, PersonHiredAfterTheYearHasNoLinesAndZeroBases) {
    MemoryEsnInput in;
    // Hired after the end of 2005, so no month of that year is worked and the income of March must
    // not be read.
    in.card.dataIn = QDate(2006, 2, 1);
    in.income(3, {}, 10000);
    TRecOneMesESN r;
    TListBaseESN list;
    OneMenAllMesESN(in, year(2005, true), 12, 1, r, list);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(allZero(r));
}

TEST(MesESN, IncomesOfTheMonthsAndThePeriod) {
    MemoryEsnInput in;
    in.income(1, {}, 10000);
    in.income(2, {}, 12000);
    in.income(2, {}, 500);  // a second row of the same line
    in.income(3, {}, 9000);
    in.rows.push_back({2, false, {}, rub(700)});  // a deduction takes no part
    // The period is February and March: 12000 + 500 + 9000 = 21500. January's 10000 and the
    // deduction of 700 stay out.
    const TRecOneMesESN r = calc(in, year(2005), 3, 2);
    EXPECT_EQ(r[EsnRec::PeriodIncome], rub(21500));
    EXPECT_EQ(r[EsnRec::MonthIncome], rub(9000));
    EXPECT_TRUE(r[EsnRec::MonthIncomeBefore + 1].isZero()) << "January lies outside the period";
    // These slots are addressed by the month number itself, so index + 2 is February, with both of
    // its rows added up.
    EXPECT_EQ(r[EsnRec::MonthIncomeBefore + 2], rub(12500));
    EXPECT_EQ(r[EsnRec::MonthIncomeBefore + 3], rub(9000));
    EXPECT_EQ(periodBases(r), all4(21500));
    EXPECT_EQ(monthBases(r), all4(9000));
}

// One line of 10000 in each of months 1..3 under a code, in 2004 and 2005.
struct CodeCase {
    // Indices are given as numbers, not names, because the test walks through the whole range of
    // exempt slots. The slot of the period lies 11 after that of the month.
    const char16_t* code;
    int year;
    std::array<double, 4> periodBases;  // budget, PFR, medical, FSS
    int monthIndex, periodIndex;        // of the exempt amount, -1 none
};

TEST(MesESN, ReductionCodesLeaveTheirBases) {
    // 5ИНВ stands here twice because the year changes its effect: in 2004 the income leaves the
    // budget, medical and FSS bases, in 2005 it stays in all four. ИНОС leaves the PFR base
    // without being recorded as exempt. ZZZZ, a code with no meaning, changes nothing.
    const CodeCase cases[] = {
        {u"ПРОЧ", 2005, {0, 0, 0, 0}, 43, 54},
        {u"1НАТ", 2005, {0, 0, 0, 0}, 34, 45},
        {u"3МДК", 2005, {0, 0, 0, 0}, 35, 46},
        {u"4ПРФ", 2005, {0, 0, 0, 0}, 36, 47},
        {u"5ИНВ", 2004, {0, 30000, 0, 0}, 37, 48},
        {u"5ИНВ", 2005, {30000, 30000, 30000, 30000}, 37, 48},
        {u"6ПРБ", 2005, {0, 0, 0, 0}, 38, 49},
        {u"7СУД", 2005, {0, 0, 30000, 30000}, 39, 50},
        {u"8СЛЖ", 2005, {0, 0, 0, 0}, 40, 51},
        {u"9ДОГ", 2005, {30000, 30000, 30000, 0}, 41, 52},
        {u"ВМЕН", 2005, {0, 30000, 0, 0}, 44, 55},
        {u"ПОСБ", 2005, {0, 0, 0, 0}, 42, 53},
        {u"ИНОС", 2005, {30000, 0, 30000, 30000}, -1, -1},
        {u"ZZZZ", 2005, {30000, 30000, 30000, 30000}, -1, -1},
    };
    for (const CodeCase& c : cases) {
        const QString code = QString::fromUtf16(c.code);
        MemoryEsnInput in;
        for (int m = 1; m <= 3; ++m) {
            in.income(m, code, 10000);
        }
        const TRecOneMesESN r = calc(in, year(c.year), 3, 1);
        const auto& b = c.periodBases;
        EXPECT_EQ(periodBases(r),
                  (std::array<Money, 4>{rub(b[0]), rub(b[1]), rub(b[2]), rub(b[3])}))
            << code.toStdString() << " " << c.year;
        // Checks all slots from 34 to 55, so an amount that is also added to another code's slot
        // makes the test fail.
        for (int k = 34; k <= 55; ++k) {
            const Money want = k == c.monthIndex    ? rub(10000)
                               : k == c.periodIndex ? rub(30000)
                                                    : Money();
            EXPECT_EQ(r[k], want) << code.toStdString() << " index " << k;
        }
        // Exempt income leaves the bases but still counts as income of the period.
        EXPECT_EQ(r[EsnRec::PeriodIncome], rub(30000));
    }
}

TEST(MesESN, BenefitSubCodesKeepTheirOwnSums) {
    const char16_t* codes[] = {u"БОЛН", u"РАНО", u"БЕРМ", u"РОЖД", u"1,5Л", u"ПОГР"};
    for (int i = 0; i < 6; ++i) {
        MemoryEsnInput in;
        in.income(1, QString::fromUtf16(codes[i]), 1000);
        in.income(2, QString::fromUtf16(codes[i]), 2000);
        // ПОСБ is a benefit without a sub-code. It adds to the common total only: 1000 + 2000 +
        // 400 = 3400 for the period and 2000 + 400 = 2400 for February.
        in.income(2, QStringLiteral("ПОСБ"), 400);
        const TRecOneMesESN r = calc(in, year(2005), 2, 1);
        EXPECT_EQ(r[EsnRec::PeriodExemptBenefit], rub(3400)) << i;
        EXPECT_EQ(r[EsnRec::MonthExempt + kExemptBenefit], rub(2400)) << i;
        for (int k = 0; k < 6; ++k) {
            // The five other sub-codes must stay at zero, so each code is shown to reach its own
            // slot and no other.
            EXPECT_EQ(r[EsnRec::PeriodBenefit + k], k == i ? rub(3000) : Money()) << i << " " << k;
            EXPECT_EQ(r[EsnRec::MonthBenefit + k], k == i ? rub(2000) : Money()) << i << " " << k;
        }
    }
}

TEST(MesESN, LimitsOfTheReductionBook) {
    // maxSum 0 means no limit. lGod decides what a limit covers: true the whole period, false each
    // month by itself.
    struct Case {
        const char* name;
        double maxSum;
        bool lGod;
        double monthEx, periodEx;  // of 1500 in each of months 1..3
    } cases[] = {
        {"no limit", 0, true, 1500, 4500},
        {"2000 for the period", 2000, true, 0, 2000},  // 1500, 500, 0
        {"1000 each month", 1000, false, 1000, 3000},
        {"5000 for the period", 5000, true, 1500, 4500},
    };
    for (const Case& c : cases) {
        MemoryEsnInput in;
        // The fields are the limit, the flag for a limit over the period, the flag that keeps a
        // line out of everything, and the name.
        in.book[QStringLiteral("2ПМЩ")] = {rub(c.maxSum), c.lGod, false,
                                           QStringLiteral("матпомощь")};
        for (int m = 1; m <= 3; ++m) {
            in.income(m, QStringLiteral("2ПМЩ"), 1500);
        }
        const TRecOneMesESN r = calc(in, year(2005), 3, 1);
        // With 2000 for the period, January takes 1500 and February the last 500, so nothing is
        // left for March and its whole 1500 is taxed. With 1000 a month, each month exempts 1000
        // and leaves 500.
        EXPECT_EQ(r[EsnRec::MonthExempt + kExemptHelp], rub(c.monthEx)) << c.name;
        EXPECT_EQ(r[EsnRec::PeriodExemptHelp], rub(c.periodEx)) << c.name;
        EXPECT_EQ(r[EsnRec::PeriodBudgetBase], rub(4500 - c.periodEx)) << c.name;
        EXPECT_EQ(r[EsnRec::MonthBudgetBase], rub(1500 - c.monthEx)) << c.name;
    }
}

TEST(MesESN, NoAllLineCountsNowhere) {
    MemoryEsnInput in;
    // The third field is set. Such a line is missing even from the income, while a merely exempt
    // one, such as ПРОЧ, still counts there.
    in.book[QStringLiteral("XXXX")] = {Money(), true, true, QStringLiteral("вне ЕСН")};
    in.income(1, QStringLiteral("XXXX"), 7000);
    in.income(1, {}, 1000);
    const TRecOneMesESN r = calc(in, year(2005), 1, 1);
    EXPECT_EQ(r[EsnRec::PeriodIncome], rub(1000));
    EXPECT_EQ(r[EsnRec::MonthIncome], rub(1000));
    EXPECT_EQ(r[EsnRec::MonthIncomeBefore + 1], rub(1000));
    EXPECT_EQ(periodBases(r), all4(1000));
}

TEST(MesESN, LinesWithoutCodeTakeTheDefaultCode) {
    // The card's code, unless the setting names one.
    for (const bool fromSetting : {false, true}) {
        MemoryEsnInput in;
        // In the second pass the card says НЕТ and the setting says ПРОЧ, so the expected code
        // shows that the setting wins.
        in.card.skidEsn = fromSetting ? QStringLiteral("НЕТ") : QStringLiteral("ПРОЧ");
        in.income(1, {}, 1000);
        EsnSettings s = year(2005);
        if (fromSetting) {
            s.kodLgotEsn = QStringLiteral("ПРОЧ");
        }
        TRecOneMesESN r;
        TListBaseESN list;
        OneMenAllMesESN(in, s, 1, 1, r, list);
        // ASSERT stops the test here if the list is empty, since the next line reads its first
        // element.
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].code, QStringLiteral("ПРОЧ"));
        EXPECT_EQ(r[EsnRec::PeriodExemptOther], rub(1000));
        EXPECT_TRUE(r[EsnRec::PeriodBudgetBase].isZero());
    }
}

TEST(MesESN, LinesStartAtTheFirstMonthOfWorkWhateverFirstIs) {
    MemoryEsnInput in;
    in.card.dataIn = QDate(2005, 3, 10);
    in.income(2, {}, 999);  // before the hiring month: not read
    in.income(3, {}, 1000);
    in.income(4, {}, 1000);
    TRecOneMesESN r;
    TListBaseESN list;
    OneMenAllMesESN(in, year(2005), 4, 1, r, list);
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list[0].amounts[1].isZero());
    // March and April only. Had February been read, the sum would be 2999.
    EXPECT_EQ(r[EsnRec::PeriodIncome], rub(2000));
}

TEST(MesESN, StoredModeSumsTheStoredMonths) {
    MemoryEsnInput in;
    for (int m = 1; m <= 3; ++m) {
        in.income(m, {}, 10000);
    }
    // Imputed income leaves the budget, medical and FSS bases but stays in the PFR base, so a part
    // of the stored PFR taxes belongs to it.
    in.income(3, QStringLiteral("ВМЕН"), 2500);  // PFR base of March 12500, 2500 imputed
    in.stored[1] = {rub(100), rub(10), rub(20), rub(30), rub(800), rub(600)};
    // No row for February: it adds nothing.
    in.stored[3] = {rub(200), rub(11), rub(21), rub(31), rub(1000), rub(750)};
    const TRecOneMesESN r = calc(in, year(2005), 3, 1);
    const std::array<Money, 6> month{r[EsnRec::MonthBudgetTax],    r[EsnRec::MonthFfomsTax],
                                     r[EsnRec::MonthTfomsTax],     r[EsnRec::MonthFssTax],
                                     r[EsnRec::MonthPfrInsurance], r[EsnRec::MonthPfrFunded]};
    // The month's taxes are March's stored row as it stands. Nothing is computed from the scales
    // in this mode.
    EXPECT_EQ(month, in.stored[3]);
    EXPECT_EQ(r[EsnRec::PeriodBudgetTax], rub(300));
    EXPECT_EQ(r[EsnRec::PeriodFfomsTax], rub(21));
    EXPECT_EQ(r[EsnRec::PeriodPfrInsurance], rub(1800));
    EXPECT_EQ(r[EsnRec::PeriodPfrFunded], rub(1350));
    // The imputed share uses March's ratio 2500 / 12500 for every month.
    EXPECT_EQ(r[EsnRec::MonthPfrImputedInsurance], rub(200));
    EXPECT_EQ(r[EsnRec::MonthPfrImputedFunded], rub(150));
    EXPECT_EQ(r[EsnRec::PeriodPfrImputedInsurance], rub(160 + 200));
    EXPECT_EQ(r[EsnRec::PeriodPfrImputedFunded], rub(120 + 150));
    for (int k = 26; k <= 33; ++k) {
        EXPECT_TRUE(r[k].isZero()) << "no relief in the stored mode: " << k;
    }
}

// 30000 a month in 2005, group 2; the period is November and December.
TEST(MesESN, AutomaticModeTakesDifferencesOfCumulativeTaxes) {
    MemoryEsnInput in;
    // Income is needed from January on although the period starts in November: the scale is
    // applied to the sum since the start of the year.
    for (int m = 1; m <= 12; ++m) {
        in.income(m, {}, 30000);
    }
    const TRecOneMesESN r = calc(in, year(2005, true), 12, 11);
    // Through December 360000: budget 62320 - 31120 - 12480 = 18720, FFOMS 2640.
    // Through November 330000: 59950 - 29950 - 12000 = 18000, FFOMS 2490.
    // Through October 300000: 57580 - 28780 - 11520 = 17280, FFOMS 2340.
    EXPECT_EQ(r[EsnRec::MonthBudgetTax], rub(720));
    EXPECT_EQ(r[EsnRec::MonthFfomsTax], rub(150));
    EXPECT_EQ(r[EsnRec::MonthPfrInsurance], rub(1170));
    EXPECT_EQ(r[EsnRec::MonthPfrFunded], rub(480));
    // The period is the tax through December less the tax through October, 18720 - 17280, while
    // the month is December less November, 18720 - 18000.
    EXPECT_EQ(r[EsnRec::PeriodBudgetTax], rub(1440));
    EXPECT_EQ(r[EsnRec::PeriodFfomsTax], rub(300));
    EXPECT_EQ(r[EsnRec::PeriodPfrInsurance], rub(2340));
    EXPECT_EQ(r[EsnRec::PeriodPfrFunded], rub(960));
    // The base covers the two months of the period, not the cumulative 360000 from which the taxes
    // were computed.
    EXPECT_EQ(r[EsnRec::PeriodBudgetBase], rub(60000));
}

// 2004: the scale of each month follows FIRMES TARIF of that month.
TEST(MesESN, AutomaticModeBefore2005FollowsTheMonthsTariff) {
    MemoryEsnInput in;
    // The scales and the settings take their year separately, so 2004 is set here and again in the
    // call below.
    in.scaleYear = 2004;
    for (int m = 1; m <= 12; ++m) {
        in.income(m, {}, 30000);
        // January to November are regressive and December is at the maximum rate, so the two
        // cumulative taxes that are subtracted come from different scales.
        in.tarif[m] = m != 12;
    }
    const TRecOneMesESN r = calc(in, year(2004, true), 12, 12);
    // December at the maximum rate: 28 % of 360000 = 100800; November regressive on 330000:
    // 59600 + 7.9 % of 30000 = 61970.
    EXPECT_EQ(r[EsnRec::MonthBudgetTax], rub(38830));
    EXPECT_EQ(r[EsnRec::PeriodBudgetTax], rub(38830));
    // PFR group 2: 8 % of 360000 = 28800 against 17000 + 2.25 % of 30000 = 17675.
    EXPECT_EQ(r[EsnRec::MonthPfrInsurance], rub(11125));
}

TEST(MesESN, AutomaticModeReliefForDisabledPersons) {
    MemoryEsnInput in;
    in.income(1, QStringLiteral("5ИНВ"), 10000);
    in.income(2, QStringLiteral("5ИНВ"), 10000);
    const TRecOneMesESN r = calc(in, year(2005, true), 2, 1);
    // 20000 in every base; relief at the first rates: budget (20 - 10 - 4) %, FFOMS 0.8 %.
    EXPECT_EQ(r[EsnRec::PeriodRelief + kTaxBudget], rub(1200));
    EXPECT_EQ(r[EsnRec::PeriodRelief + kTaxFfoms], rub(160));
    EXPECT_EQ(r[EsnRec::MonthRelief + kTaxBudget], rub(600));
    // Budget 4000 - 2000 - 800 - 1200 relief = 0.
    EXPECT_TRUE(r[EsnRec::PeriodBudgetTax].isZero());
    // PFR has no relief: the full 10 % of 20000 is due.
    EXPECT_EQ(r[EsnRec::PeriodPfrInsurance], rub(2000));
}

// A card whose stored taxes agree with its income for January to March. Each test spoils one thing
// or narrows the range, then compares the lines the check wrote.
class VeriESNCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        in.card.key = QStringLiteral("ПЕТРОВ              ");
        in.card.skidEsn = QStringLiteral("9ДОГ");
        in.book[QStringLiteral("9ДОГ")] = {Money(), true, false, QStringLiteral("договоры ГПХ")};
        for (int m = 1; m <= 3; ++m) {
            in.income(m, QStringLiteral("ПРОЧ"), 0);
            // Without a code of its own the line takes 9ДОГ from the card, which keeps it out of
            // the FSS base. That is why the stored FSS tax is 0.
            in.income(m, {}, 10000);
            // 30000 in 2005, group 2: budget 1800, FFOMS 240, TFOMS 600, FSS 960 with no
            // FSS base (9ДОГ: 0), PFR 3000 and 1200: a third of each a month.
            in.stored[m] = {rub(600), rub(80), rub(200), rub(0), rub(1000), rub(400)};
        }
    }
    // Collects the protocol in lines instead of a file. The result is true when the check finds a
    // difference.
    bool check(int lastMonth, int lastDox) {
        TListBaseESN list;
        return VeriESNCard(
            in, year(2005), lastMonth, lastDox, [this](const QString& l) { lines << l; }, list);
    }
    MemoryEsnInput in;
    QStringList lines;
};

TEST_F(VeriESNCardTest, MatchingCardWritesNothing) {
    // Stored taxes end in March, and so does the check, because the last month with income is 3.
    EXPECT_FALSE(check(12, 3));
    EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
}

TEST_F(VeriESNCardTest, DifferencesAreWrittenWithTheirExplanation) {
    // The budget now sums to 600 + 500 + 600 = 1700 against 1800, and the funded part to 400 + 400
    // + 401.5 = 1201.5 against 1200.
    in.stored[2][0] = rub(500);
    in.stored[3][5] = rub(401.5);
    EXPECT_TRUE(check(3, 12));
    // The stored sum stands before the # and the computed one after it. Differences come first in
    // the order of the taxes, and the explanation follows once after the dashes.
    const QStringList want{
        QStringLiteral("Ошибка в исчислении ЕСН в Бюджет 1700.00#1800.00 по проверке"),
        QStringLiteral(
            "Ошибка в исчислении ЕСН в ПФР накопительная часть 1201.50#1200.00 по проверке"),
        QStringLiteral("------"),
        QStringLiteral("     Проверка с 1 по 3 месяц."),
        QStringLiteral("     По настройке есть отметка о Регрессивной ставке ЕСН."),
        QStringLiteral("     Использовано условие (льгота)договоры ГПХ"),
        QStringLiteral("     Протокол проверки карточки: ПЕТРОВ              "),
    };
    EXPECT_EQ(lines, want);
}

TEST_F(VeriESNCardTest, CheckStopsAtTheEarlierOfLastIncomeAndLastMonth) {
    // For January and February the stored budget is 1200, which is 6 % of 20000. Either argument
    // set to 2 must therefore give no difference, while a check through March would find 600
    // missing.
    in.stored[3][0] = rub(0);  // March is wrong, but only January and February are checked
    in.income(3, {}, 0);
    EXPECT_FALSE(check(2, 12));
    EXPECT_FALSE(check(12, 2));
}

TEST_F(VeriESNCardTest, CardWithoutEsnIsNotChecked) {
    in.card.noEsn = true;
    // The stored tax is wrong on purpose, so a check that went on despite noEsn would report it.
    in.stored[1][0] = rub(1);
    EXPECT_FALSE(check(12, 3));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(VeriESNCardTest, MaximumRateAndNoReductionNameIn2004) {
    in.scaleYear = 2004;
    // The name of this reduction is a dash, which stands for no condition, so the protocol must
    // leave that line out.
    in.card.skidEsn = QStringLiteral("НЕТ");
    in.book[QStringLiteral("НЕТ")] = {Money(), true, false, QStringLiteral("-")};
    TListBaseESN list;
    // The stored taxes are those of 2005, so a difference is certain: the budget at 28 % of 30000
    // is 8400 against 1800. No tariff is set for any month, which means the maximum rate in 2004.
    EXPECT_TRUE(VeriESNCard(
        in, year(2004), 3, 3, [this](const QString& l) { lines << l; }, list));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("     По настройке есть отметка о Максимальной ставке ЕСН.")));
    EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("Использовано условие")));
}

}  // namespace
