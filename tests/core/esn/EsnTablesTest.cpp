// The calculation over the tables of a working folder with the installed 2004 and 2005
// scales. Figures by hand from the Tax Code art. 241 and 167-FZ art. 33.

#include "core/M_Lib.h"
#include "core/MesESN.h"
#include "core/MesESNTables.h"
#include "core/Ml_Tool.h"
#include "platform/text/CodePage.h"
#include "support/EsnFolder.h"

#include <gtest/gtest.h>

using namespace melta;
using melta::test::EsnCard;
using melta::test::EsnFolder;

namespace {

Money rub(double v) {
    return Money::fromDouble(v);
}

// The index is the age group, and it also picks the row of pfr in YearFigures.
const int kBirth[3] = {1950, 1960, 1970};  // men of the groups 0, 1, 2
// In 2004 each amount falls in a band of its own (steps at 100 000, 300 000 and 600 000). In 2005
// the first band is wider, so 90 000 and 250 000 are both taxed at its flat rates.
const double kIncomes[4] = {90000, 250000, 500000, 700000};

// Expected results for one year. esn needs no split by age group: in 2005 the two PFR parts taken
// off the budget add up to the same sum in each group, for example 12600 + 0 = 9000 + 3600 for an
// income of 90 000.
struct YearFigures {
    int year;
    // By income: budget, FFOMS, TFOMS, FSS (the budget net of both PFR parts from 2005).
    std::array<std::array<double, 4>, 4> esn;
    // By group and income: PFR insurance part, funded part.
    std::array<std::array<std::array<double, 2>, 4>, 3> pfr;
};

// A 2005 figure traced: 500 000 gives a budget tax of 56000 + 7.9 % of 220 000 = 73380. Less both
// PFR parts, 36580 + 14720 = 51300, that leaves 22080.
const YearFigures kFigures[] = {
    {2004,
     {{{25200, 180, 3060, 3600},
       {51700, 350, 6250, 7300},
       {75400, 600, 9000, 10600},    // 59 600 + 7,9 %; 8 400 + 1,1 % of 200 000
       {85300, 700, 9900, 11700}}},  // 83 300 + 2 % of 100 000; 11 700
     {{{{{12600, 0}, {25850, 0}, {37700, 0}, {41650, 0}}},
       {{{10800, 1800}, {22050, 3800}, {32100, 5600}, {35450, 6200}}},
       {{{7200, 5400}, {14750, 11100}, {21500, 16200}, {23750, 17900}}}}}},
    {2005,
     {{{5400, 720, 1800, 2880},
       {15000, 2000, 5000, 8000},
       {22080, 3340, 6700, 11380},
       {26480, 3840, 7200, 12480}}},
     {{{{{12600, 0}, {35000, 0}, {51300, 0}, {56800, 0}}},
       {{{12600, 0}, {35000, 0}, {51300, 0}, {56800, 0}}},  // no funded part from 2005
       {{{9000, 3600}, {25000, 10000}, {36580, 14720}, {40480, 16320}}}}}},
};

// The year's income paid in January; the automatic mode over months 1..12, December on the
// regressive scale.
TEST(EsnTables, InstalledScalesGiveTheLawsFiguresForAYearsIncome) {
    for (const YearFigures& f : kFigures) {
        // The folder is built anew for each year because the installed scales belong to the year.
        // The second argument turns on the automatic mode, where taxes are computed and not read
        // from stored rows.
        EsnFolder folder(f.year, true);
        // The arguments are month, mark for the mass calculation, and tariff. Without the
        // regressive tariff in December the 2004 figures would come out at the maximum rate: 28 %
        // of 250 000 is 70000, not 51700.
        folder.setFirmes(12, false, true);
        for (int g = 0; g < 3; ++g) {
            for (int i = 0; i < 4; ++i) {
                EsnCard card;
                card.surname = QStringLiteral("ЛИЦО%1%2").arg(g).arg(i);
                // Unique for each card, from 100 to 123, so the twelve persons of one folder do
                // not share a key.
                card.unic = QString::number(100 + g * 10 + i);
                card.born = QDate(kBirth[g], 6, 1);
                folder.addPerson(card);
                // Income goes to the card added last, so this must follow addPerson.
                folder.addIncome(1, kIncomes[i]);
                TRecOneMesESN r;
                // The last month comes before the first one in the argument list. The person is
                // not passed: the calculation takes the current card.
                OneMenAllMesESN(12, 1, r);
                const auto& e = f.esn[i];
                const auto& p = f.pfr[g][i];
                const std::array<Money, 6> want{rub(e[0]), rub(e[1]), rub(e[2]),
                                                rub(e[3]), rub(p[0]), rub(p[1])};
                const std::array<Money, 6> got{
                    r[EsnRec::PeriodBudgetTax],    r[EsnRec::PeriodFfomsTax],
                    r[EsnRec::PeriodTfomsTax],     r[EsnRec::PeriodFssTax],
                    r[EsnRec::PeriodPfrInsurance], r[EsnRec::PeriodPfrFunded]};
                EXPECT_EQ(got, want) << f.year << " group " << g << " income " << kIncomes[i];
                // Income is checked apart from the taxes, so a wrong tax can be told from income
                // that was not read.
                EXPECT_EQ(r[EsnRec::PeriodIncome], rub(kIncomes[i]));
            }
        }
    }
}

TEST(EsnTables, ScaleOfTheCurrentCardsAgeGroupAndCategory) {
    EsnFolder folder(2005);
    EsnCard card;
    card.born = QDate(1970, 1, 1);
    folder.addPerson(card);
    // Value-initialised, so that the four bases set below are the only input taken from the
    // record.
    TRecOneMesESN r{};
    r[EsnRec::PeriodBudgetBase] = r[EsnRec::PeriodPfrBase] = r[EsnRec::PeriodMedicalBase] =
        r[EsnRec::PeriodFssBase] = rub(100000);
    std::array<Money, 6> rates;
    // Slots 0 to 5 follow the usual order: budget, FFOMS, TFOMS, FSS, PFR insurance, PFR funded.
    // This test looks at no slot after them.
    std::array<Money, 10> amounts;
    // The employer category is an argument, but the age group is not: it comes from the birth date
    // of the current card, which is why a person is added first.
    CalcESNScale(r, true, 1, rates, amounts);  // agricultural producers, group 2
    // 15.8 % budget less 6.3 % and 4 % PFR; 0.1 %, 2.2 %, 1.9 %.
    EXPECT_EQ(amounts[0], rub(15800 - 6300 - 4000));
    EXPECT_EQ(amounts[1], rub(100));
    EXPECT_EQ(amounts[2], rub(2200));
    EXPECT_EQ(amounts[3], rub(1900));
    EXPECT_EQ(amounts[4], rub(6300));
    EXPECT_EQ(amounts[5], rub(4000));
    // Rates are in percent, not fractions: 6.3 on a base of 100 000 gives the 6300 of amounts[4].
    EXPECT_EQ(rates[4], rub(6.3));
}

TEST(EsnTables, StoredModeReadsMesEsnAndAMissingRowAddsNothing) {
    EsnFolder folder(2005);
    EsnCard card;
    card.unic = QStringLiteral("77");
    folder.addPerson(card);
    for (int m = 1; m <= 3; ++m) {
        folder.addIncome(m, 10000);
    }
    // Six taxes in the order budget, FFOMS, TFOMS, FSS, PFR insurance, PFR funded. February gets
    // income but no stored row. March differs from January by small amounts, so that the month and
    // the period can be told apart.
    folder.addStored(1, {600, 80, 200, 320, 800, 600});
    folder.addStored(3, {610, 81, 201, 321, 801, 601});
    TRecOneMesESN r;
    OneMenAllMesESN(3, 1, r);
    EXPECT_EQ(r[EsnRec::MonthBudgetTax], rub(610));
    // January and March only: 600 + 610 for the budget, and 600 + 601 for the funded part below.
    EXPECT_EQ(r[EsnRec::PeriodBudgetTax], rub(1210));
    EXPECT_EQ(r[EsnRec::PeriodPfrFunded], rub(1201));
    // Bases come from the income rows, not from the stored taxes, so February still counts here: 3
    // * 10000.
    EXPECT_EQ(r[EsnRec::PeriodPfrBase], rub(30000));
    // A period made of the missing month alone. Its taxes are zero while its base stays, and
    // nothing is left in r from the call before.
    OneMenAllMesESN(2, 2, r);
    EXPECT_TRUE(r[EsnRec::PeriodBudgetTax].isZero());
    EXPECT_EQ(r[EsnRec::PeriodBudgetBase], rub(10000));
}

TEST(EsnTables, ReductionCodesComeFromTheInstalledBook) {
    EsnFolder folder(2005);
    EsnCard card;
    // The card's code applies to income lines that have none of their own, here the two of 1500.
    card.skidEsn = QStringLiteral("2ПМЩ");
    folder.addPerson(card);
    folder.addIncome(1, 1500);
    folder.addIncome(2, 1500);
    // A line's own code wins over that of the card. This one takes the 3000 out of the PFR base
    // alone.
    folder.addIncome(2, 3000, QStringLiteral("ИНОС"));
    TRecOneMesESN r;
    OneMenAllMesESN(2, 1, r);
    // Material help exempt up to 2000 a year.
    EXPECT_EQ(r[EsnRec::PeriodExemptHelp], rub(2000));
    // January exempts 1500 and February the remaining 500 of the limit, so 1000 of the 3000 stays
    // taxable. The other 3000 enters the budget base but not the PFR base below.
    EXPECT_EQ(r[EsnRec::PeriodBudgetBase], rub(1000 + 3000));
    EXPECT_EQ(r[EsnRec::PeriodPfrBase], rub(1000));
    EXPECT_EQ(NameVidVpl(QStringLiteral("5ИНВ")),
              QStringLiteral("Выплаты инвалидам до 100000 руб. в год"));
    // A code that the book does not hold gives an empty name and no error.
    EXPECT_EQ(NameVidVpl(QStringLiteral("XYZ")), QString());
}

TEST(EsnTables, AddMesEsnRowAppendsOnce) {
    EsnFolder folder(2005);
    EsnCard card;
    card.unic = QStringLiteral("4242");
    folder.addPerson(card);
    // AddMesESNRow works on tables that are already open and on the current card, so the tables
    // are opened before the first call.
    folder.module().OpenBaseForESN();
    AddMesESNRow(5);
    // The second call for May must find the row of the first, which leaves two rows after three
    // calls.
    AddMesESNRow(5);
    AddMesESNRow(6);
    EXPECT_EQ(folder.storedRowCount(), 2);
    ASSERT_TRUE(folder.stored(QStringLiteral("4242"), 5));
    EXPECT_TRUE(folder.stored(QStringLiteral("4242"), 6));
    EXPECT_FALSE(folder.stored(QStringLiteral("4242"), 7));
}

// The unique index keeps the key of a deleted row: a new row of the same key would be
// written but never found.
TEST(EsnTables, AddMesEsnRowTakesBackADeletedRowOfTheSameKey) {
    EsnFolder folder(2005);
    EsnCard card;
    card.unic = QStringLiteral("4242");
    folder.addPerson(card);
    folder.addIncome(5, 1000);
    folder.addStored(5, {1, 2, 3, 4, 5, 6});
    xbase::Table& t = folder.module().ApTMesESN.table();
    t.first();
    // Deleting a DBF record only marks it. The row stays in the file, and its key in the index.
    t.deleteRecord();
    AddMesESNRow(5);
    // The call also leaves the table on the row it took back, and the edit below relies on that
    // position.
    EXPECT_EQ(t.asInteger(u"MES"), 5);
    EXPECT_FALSE(t.deleted());
    // The old amounts 1 to 6 must be gone, or a row taken back would bring stale taxes into the
    // sums.
    EXPECT_EQ(folder.stored(QStringLiteral("4242"), 5), (std::array<Money, 6>{}));
    // Still one record: the marked row was used again and no second one was appended.
    EXPECT_EQ(t.recordCount(), 1u);
    t.edit();
    t.setMoney(u"N_PF_MES", rub(77));
    t.post();
    TRecOneMesESN r;
    // Reading through the calculation proves that the row can be found by its key again, not just
    // that the table stands on it.
    OneMenAllMesESN(5, 5, r);
    EXPECT_EQ(r[EsnRec::MonthBudgetTax], rub(77));
}

TEST(EsnTables, ScaleTablesOpenedForTheCalculationAreClosedAgain) {
    EsnFolder folder(2005, true);
    folder.addPerson({});
    folder.addIncome(1, 1000);
    // One scale table is open before the calculation starts and must stay open. Those the
    // calculation opens by itself are closed when it ends.
    folder.module().ApTTESN.open();  // as a window showing it would
    TRecOneMesESN r;
    OneMenAllMesESN(1, 1, r);
    EXPECT_TRUE(folder.module().ApTTESN.active());
    EXPECT_FALSE(folder.module().ApTT_PFR.active());
    EXPECT_FALSE(folder.module().ApTFirMes.active());
    EXPECT_TRUE(folder.module().ApTMesESN.active()) << "the ESN tables stay open";
}

}  // namespace

namespace {

// The scales and FIRMES are kept between calculations; a change of the file shows at once.
TEST(EsnTables, ChangedScaleAndTariffTakeEffectOnTheNextCalculation) {
    EsnFolder folder(2004, true);
    folder.addPerson({});
    folder.addIncome(1, 200000);
    TRecOneMesESN r;
    OneMenAllMesESN(1, 1, r);
    EXPECT_EQ(r[EsnRec::PeriodBudgetTax], rub(56000));  // maximum rate: 28 %
    // The same income on the regressive scale: 28000 for the first 100 000 plus 15.8 % of the
    // other 100 000. Only FIRMES changes between the two calls.
    folder.setFirmes(1, false, true);
    OneMenAllMesESN(1, 1, r);
    EXPECT_EQ(r[EsnRec::PeriodBudgetTax], rub(28000 + 15800));
    xbase::Table& tesn = folder.module().ApTTESN.table();
    folder.module().ApTTESN.open();
    for (tesn.first(); !tesn.eof(); tesn.skip()) {
        // Category 0, fund 0 (the budget). BAZ is the upper end of a band, so the row with 300 000
        // is the one that an income of 200 000 falls in.
        if (tesn.asString(u"ORG") == u"0" && tesn.asString(u"FOND") == u"0" &&
            tesn.asMoney(u"BAZ") == rub(300000)) {
            tesn.edit();
            tesn.setMoney(u"PROC", rub(10));
            tesn.post();
        }
    }
    // Must use the new PROC of 10 %. A scale kept from the previous call would give 43800 again
    // and not 38000.
    OneMenAllMesESN(1, 1, r);
    EXPECT_EQ(r[EsnRec::PeriodBudgetTax], rub(28000 + 10000));
}

TEST(EsnTables, CardCheckWritesItsProtocol) {
    EsnFolder folder(2005);
    EsnCard card;
    card.surname = QStringLiteral("СИДОРОВ");
    card.skidEsn = QStringLiteral("ПРОЧ");
    folder.addPerson(card);
    // The line has its own code, so the card's ПРОЧ does not exempt it and the whole 10 000 is
    // taxed. The protocol still names the card's reduction.
    folder.addIncome(1, 10000, QStringLiteral("НЕТ"));
    folder.addStored(1, {600, 80, 200, 320, 1000, 400});
    const QString protocol = folder.path() + QStringLiteral("/LastOtch.txt");
    // The result is that of the check: false when the stored taxes agree with the computed ones.
    // For 10 000 in group 2 the stored row above is exact.
    EXPECT_FALSE(MakeTxtFile([] { return VeriESNCard(12, 1); }, protocol));
    folder.goToCard(1);
    folder.module().OpenBaseForESN();
    folder.module().ApTMesESN.table().first();
    folder.module().ApTMesESN.table().edit();
    // FSS is set to 300 against a computed 320. The protocol prints the stored sum first and the
    // computed one after the # sign.
    folder.module().ApTMesESN.table().setMoney(u"N_FS_MES", rub(300));
    folder.module().ApTMesESN.table().post();
    EXPECT_TRUE(MakeTxtFile([] { return VeriESNCard(12, 1); }, protocol));
    QFile file(protocol);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The protocol is written in the OEM code page, so it has to be decoded before it is compared
    // with Unicode text.
    const QString text = text::fromOem(file.readAll());
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Ошибка в исчислении ЕСН в ФСС 300.00#320.00 по проверке\r\n------\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(
        QStringLiteral("     Использовано условие (льгота)Прочие выплаты, не облагаемые ЕСН\r\n")));
    // The person is printed in fixed widths of 20, 17, 20 and 8 characters, and empty parts are
    // filled with blanks.
    EXPECT_TRUE(text.endsWith(QStringLiteral("     Протокол проверки карточки: ") +
                              PadR(QStringLiteral("СИДОРОВ"), 20) + PadR({}, 17) + PadR({}, 20) +
                              PadR(QStringLiteral("1"), 8) + QStringLiteral("\r\n")));
    // The setting is a day number counted from 1899-12-30, so 1 means the day after.
    EXPECT_EQ(dDateSost.date(), QDate(1899, 12, 31)) << "[Main] iDateSost, default 1";
}

}  // namespace
