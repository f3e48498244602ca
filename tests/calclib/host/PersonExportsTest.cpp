/*
 * Checks the library's per-person functions against figures worked out by hand from the sample and
 * from rows planted before the child starts. Tests create the module and then, where a person
 * matters, select one before asking for figures. Some results depend on an earlier call: the list
 * of totals on OneMenNY, the month's income on OneMenAllMes, document names on the opened book.
 * The order of calls inside a test is therefore part of what it checks.
 */
#include "Fixture.h"
#include "HostProcess.h"
#include "calclib/Ml04_Dll.h"

#include <gtest/gtest.h>

using namespace melta;
using melta::test::ModalAnswers;

namespace {

const QString kIvanov = QStringLiteral("ИВАНОВ");

// The row carries no name; UNIC alone ties it to the person.
void appendYder(const QString& folder, const QString& surname, const QString& kod, int roubles,
                int month) {
    const QString unic = test::DemoPersonNamed(surname).unic;
    test::AppendRow(folder, test::kYearFolder + QStringLiteral("YDER.DBF"),
                    [&](test::RowFill& row) {
                        row.text("UNIC", unic);
                        row.text("KOD_YDER", kod);
                        row.number("SUMMA", roubles);
                        row.number("MES", month);
                    });
}

// ИВАНОВ withholds "1" each month (16 800) and a few more codes.
void prepareWithholdings(const QString& folder) {
    appendYder(folder, kIvanov, QStringLiteral("12345678"), 100, 2);
    // "7" and "77" share March, so a match by prefix would show as 75 in place of 50.
    appendYder(folder, kIvanov, QStringLiteral("7"), 50, 3);
    appendYder(folder, kIvanov, QStringLiteral("77"), 25, 3);
    appendYder(folder, kIvanov, QStringLiteral("99"), 10, 4);  // not in the book
}

}  // namespace

TEST(SpisGoTo, OnlyRecordsOfTheTable) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    const int count = static_cast<int>(demo::demoPersons().size());
    // Valid numbers run from 1 to count; both neighbours of the range and a negative number are
    // refused.
    EXPECT_FALSE(::SpisGoTo(0));
    EXPECT_FALSE(::SpisGoTo(-1));
    EXPECT_FALSE(::SpisGoTo(count + 1));
    EXPECT_TRUE(::SpisGoTo(count));
    ASSERT_TRUE(::SpisGoTo(test::DemoRecNo(kIvanov)));
    EXPECT_TRUE(::IsMan());
    ASSERT_TRUE(::SpisGoTo(test::DemoRecNo(QStringLiteral("ПЕТРОВА"))));
    EXPECT_FALSE(::IsMan());
    ::MeltaDataModDestroy();
}

// The code is padded on the right to 8 characters (a longer one cut), so "7" is not "77";
// the range is (First, Last).
TEST(SumYderForKod, SumsOfOneCodeOverTheMonths) {
    MELTA_IN_PROGRAM_FOLDER(prepareWithholdings);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    ASSERT_TRUE(::SpisGoTo(test::DemoRecNo(kIvanov)));
    // Months run first to last, so {"1", 2, 1} is an empty range and gives 0. "123456789" is cut
    // to "12345678" and finds February's 100. "7" over 4..12 misses its only row, which is in
    // March.
    const struct {
        const char* kod;
        int first, last;
        int roubles;
    } cases[] = {
        {"1", 1, 12, 16800 * 12}, {"1", 1, 2, 16800 * 2}, {"1", 2, 1, 0},
        {"7", 1, 12, 50},         {"77", 3, 3, 25},       {"12345678", 1, 12, 100},
        {"123456789", 2, 2, 100}, {"7", 4, 12, 0},        {"", 1, 12, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(::SumYderForKod(QString::fromUtf8(c.kod), c.first, c.last),
                  Money::fromInt(c.roubles))
            << c.kod << " " << c.first << ".." << c.last;
    }
    ::MeltaDataModDestroy();
}

// The per-code totals of the last OneMenNY with their names; nothing before one.
TEST(GetListSumNY, NamesOfTheTotals) {
    MELTA_IN_PROGRAM_FOLDER(prepareWithholdings);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    ASSERT_TRUE(::SpisGoTo(test::DemoRecNo(kIvanov)));
    // The list is filled by OneMenNY, so selecting a person alone leaves it empty.
    EXPECT_TRUE(::GetListSumNY().empty());
    Money accruals, withholdings;
    ::OneMenNY(4, 3, accruals, withholdings);
    // March and April: 2 × 16 800 for code "1", then 50 and 25 from March and 10 from April, 33
    // 685 in all. February's 100 is outside the range.
    EXPECT_EQ(withholdings, Money::fromInt(16800 * 2 + 50 + 25 + 10));
    // A lower bound only: two months of 42 000 must be there, and other accruals may add to them.
    EXPECT_GE(accruals, Money::fromInt(42000 * 2));
    QMap<QString, QPair<QString, Money>> byCode;
    for (const TSumNYItem& item : ::GetListSumNY()) {
        // The kind is part of the key: 0 marks the accruals, here with a blank code, and 1 a
        // withholding.
        byCode[item.Kod.text().trimmed() + QLatin1Char('/') + QString::number(item.Kind)] = {
            item.Name.text().trimmed(), item.Summa};
    }
    EXPECT_EQ(byCode.value(QStringLiteral("/0")).first, QStringLiteral("Начисл."));
    EXPECT_EQ(byCode.value(QStringLiteral("/0")).second, accruals);
    EXPECT_EQ(byCode.value(QStringLiteral("1/1")).first, QStringLiteral("Аванс"));
    EXPECT_EQ(byCode.value(QStringLiteral("1/1")).second, Money::fromInt(16800 * 2));
    // Code 99 is not in the book, so its total comes under a general name and is not lost.
    EXPECT_EQ(byCode.value(QStringLiteral("99/1")).first, QStringLiteral("удерж."));
    // The accruals and codes 1, 7, 77 and 99; "12345678" has no row in March or April.
    EXPECT_EQ(byCode.size(), 5);
    ::OneMenNY(3, 4, accruals, withholdings);  // (Last, First) the other way round
    EXPECT_EQ(withholdings, Money());
    // A reversed range also clears the totals of the previous call, so no stale list remains.
    EXPECT_TRUE(::GetListSumNY().empty());
    ::MeltaDataModDestroy();
}

// The month's taxable income of the last OneMenAllMes; (Last, First) order there.
TEST(DoxOneMes, IncomeOfTheLastBuild) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& folder) {
        // Adds to the sample's 42 000 for May, which makes the 43 000 expected below.
        test::AppendIncome(folder, kIvanov, QStringLiteral("2000"), 1000, 5);
    });
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    ASSERT_TRUE(::SpisGoTo(test::DemoRecNo(kIvanov)));
    EXPECT_EQ(::DoxOneMes(5), Money()) << "no build yet";
    const demo::DemoPerson p = test::DemoPersonNamed(kIvanov);
    // The key is fixed-width, 20 + 17 + 20 + 8 = 65 characters, so short parts need their blanks:
    // ИВАНОВ is followed by 14 of them.
    const QString key = p.surname.leftJustified(20) + p.name.leftJustified(17) +
                        p.patron.leftJustified(20) + p.tabN.leftJustified(8);
    TRecOneMesNDFL r;
    ::OneMenAllMes(key, 5, 5, r);
    EXPECT_GE(::DoxOneMes(5), Money::fromInt(43000));
    EXPECT_EQ(::DoxOneMes(5), r.DoxMes);
    // There is no month 13, and the answer is zero, not an error.
    EXPECT_EQ(::DoxOneMes(13), Money());
    ::OneMenAllMes(key, 4, 5, r);
    EXPECT_EQ(r.Doxod, Money()) << "(Last, First) the other way round";
    ::OneMenAllMes(key, 5, 4, r);
    // April's 42 000 and May's 43 000 make at least 85 000; r now holds this range for the
    // comparison with RecManNDFL.
    EXPECT_GE(r.Doxod, Money::fromInt(42000 + 43000));
    TRecOneMesNDFL fromTo;
    ::RecManNDFL(4, 5, fromTo);
    EXPECT_EQ(fromTo.Doxod, r.Doxod) << "RecManNDFL takes (From, To)";
    ::RecManNDFL(5, 4, fromTo);
    EXPECT_EQ(fromTo.Doxod, Money());
    EXPECT_EQ(::MesLastDox(key, QDate()), 12);
    ::MeltaDataModDestroy();
}

// Names of document kinds: blanks for an empty or unknown code, the failure text while the
// book is not open.
TEST(NamePasp, DocumentKinds) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    const QString blanks(10, QLatin1Char(' '));
    // The book is not open yet, so even a known code gets the failure text, while an empty code
    // gets its ten blanks both before and after the opening.
    EXPECT_EQ(::NamePasp(QStringLiteral("21")), QStringLiteral("Документ не указан"));
    EXPECT_EQ(::NamePasp({}), blanks);
    ::OpenApTableSprDok();
    EXPECT_TRUE(::NamePasp(QStringLiteral("21")).trimmed().startsWith(QStringLiteral("Паспорт")))
        << ::NamePasp(QStringLiteral("21")).toStdString();
    EXPECT_EQ(::NamePasp(QStringLiteral("ZZ")), blanks);
    EXPECT_EQ(::NamePasp({}), blanks);
    EXPECT_FALSE(::IsKladr()) << "the sample has the reduced classifier only";
    ::MeltaDataModDestroy();
}

TEST(NalYdPredGod, TaxCarriedFromThePreviousYear) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& folder) {
        const demo::DemoPerson p = test::DemoPersonNamed(kIvanov);
        test::AppendRow(folder, test::kYearFolder + QStringLiteral("MES.DBF"),
                        [&](test::RowFill& row) {
                            row.text("SURNAME", p.surname);
                            row.text("NAME", p.name);
                            row.text("PATRON", p.patron);
                            row.text("TAB_N", p.tabN);
                            row.text("UNIC", p.unic);
                            // The carried amounts sit in a row of month 0, apart from the rows of
                            // months 1 to 12.
                            row.number("MES", 0);
                            // The two amounts add up to exactly 101, the figure expected below;
                            // neither gives it alone, so both fields must be counted.
                            row.number("DOX_MES_YD", 100.40);
                            row.number("PRI_MES_YD", 0.60);
                        });
    });
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    ASSERT_TRUE(::SpisGoTo(test::DemoRecNo(kIvanov)));
    EXPECT_EQ(::NalYdPredGod(1), Money::fromInt(101));
    // The carried tax is given for 1 only; 2 gets zero although the same row is there.
    EXPECT_EQ(::NalYdPredGod(2), Money());
    ASSERT_TRUE(::SpisGoTo(test::DemoRecNo(QStringLiteral("ПЕТРОВА"))));
    // A person without such a row gets zero, so the amount is not left over from the person
    // selected before.
    EXPECT_EQ(::NalYdPredGod(1), Money());
    ::MeltaDataModDestroy();
}
