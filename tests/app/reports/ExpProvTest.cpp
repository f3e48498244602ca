// The postings of the file for the accounting program: the account split, the amounts of a
// record and the lines of one set.
#include "app/reports/ExpProv.h"

#include "app/reports/TFormYslExp1C.h"
#include "core/MesESN.h"
#include "core/PersonFilter.h"

#include <gtest/gtest.h>

using namespace melta;

namespace {

// Checks the export's calculations without a window or a folder: records go in, and amounts, text
// lines or filter strings come out. ExpProvSums turns a person's two records into twelve amounts,
// and ExpProvLines turns those amounts, with the accounts and the period, into lines of the file.
// The tests take the two steps separately and then together. The last test covers the filter that
// the dialog builds to choose people.
Money m(long double roubles) {
    return Money::fromDouble(roubles);
}

// The accounts the writer falls back on, taken from its own key table, so the expected lines below
// do not depend on any settings file.
ExpProvAccounts writerDefaults() {
    ExpProvAccounts a;
    for (int i = 0; i < kAccountCount; ++i)
        a[std::size_t(i)] = QString::fromUtf8(ExpProvAccountKeys()[std::size_t(i)].writerDefault);
    return a;
}

}  // namespace

TEST(ExpProv, AccountSettingsSplitIntoAccountAndSubAccount) {
    // The account is the first two characters, with or without a dot after them: "681" and "68.1"
    // both give 68 and 1. Only the first dot is dropped, so "69.2.1" keeps "2.1", and a setting
    // shorter than two characters has no sub-account.
    const struct {
        const char* setting;
        const char* account;
        const char* sub;
    } cases[] = {{"44", "44", ""},        {"68.1", "68", "1"}, {"681", "68", "1"},
                 {"69.2.1", "69", "2.1"}, {"7", "7", ""},      {"", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const Account a = SplitAccount(QString::fromLatin1(c.setting));
        EXPECT_EQ(a.account, QString::fromLatin1(c.account));
        EXPECT_EQ(a.sub, QString::fromLatin1(c.sub));
    }
}

TEST(ExpProv, TwelveAmountsOfTheRecords) {
    using namespace EsnRec;
    TRecOneMesNDFL n{};
    n.Doxod = m(12500);
    n.DoxYd = m(1625);
    TRecOneMesESN e{};
    e[PeriodBudgetTax] = m(2500);
    e[PeriodReliefBudget] = m(100);
    e[PeriodPfrInsurance] = m(1000);
    e[PeriodPfrFunded] = m(400);
    e[PeriodFfomsTax] = m(25);
    // Reliefs are addressed as a base index plus the number of the tax, unlike the budget relief,
    // which has an index of its own.
    e[PeriodRelief + kTaxFfoms] = m(5);
    e[PeriodTfomsTax] = m(425);
    e[PeriodRelief + kTaxTfoms] = m(25);
    e[PeriodFssTax] = m(400);
    e[PeriodRelief + kTaxFss] = m(40);
    ExpProvAmounts a = ExpProvSums(n, e);
    // Amount 6 is the budget tax less its relief and both PFR parts: 2500 - 100 - 1000 - 400 =
    // 1000. Amounts 9 to 11 are each a tax less its relief: 25 - 5, 425 - 25 and 400 - 40.
    const ExpProvAmounts plain = {m(12500), {},      {},     m(1625), {},     {},
                                  m(1000),  m(1000), m(400), m(20),   m(400), m(360)};
    EXPECT_EQ(a, plain);
    // With imputed income the PFR shares on it go back to the budget posting.
    e[PeriodExemptImputed] = m(3000);
    e[PeriodPfrImputedInsurance] = m(60);
    e[PeriodPfrImputedFunded] = m(30);
    a = ExpProvSums(n, e);
    // 1000 + 60 + 30; the exempt income of 3000 is not itself added.
    EXPECT_EQ(a[6], m(1090));
}

TEST(ExpProv, LinesOfOneSetSkipZeroAmounts) {
    ExpProvPeriod p{1, 3, 3, QStringLiteral("2004")};
    // The header carries 1 and 27 March while the postings below are dated 28 March, so the two
    // cannot share one date.
    EXPECT_EQ(ExpProvHeader(p), QStringLiteral(" \"01.03.2004\",\"27.03.2004\",\"1\","));
    // All twelve start at zero and three are filled, so three lines are expected, in index order
    // and with no gaps for the other nine.
    ExpProvAmounts a{};
    a[0] = m(12500);
    a[3] = m(1625);
    a[6] = m(1000.5);
    const QStringList lines = ExpProvLines(
        a, writerDefaults(), p, QStringLiteral("ИВАНОВ ИВАН ИВАНОВИЧ"), QStringLiteral("7"));
    // The person's number goes with account 70: it stands in the second field after the name when
    // 70 is the second account, in the first when 70 is the first, and in neither when 70 is
    // absent.
    const QStringList expected{
        R"("1","28.03.2004","44","","70","",12500.00,"ИВАНОВ ИВАН ИВАНОВИЧ","","7",,,,)",
        R"("1","28.03.2004","70","","68","1",1625.00,"ИВАНОВ ИВАН ИВАНОВИЧ","7","",,,,)",
        R"("1","28.03.2004","44","","69","2.1",1000.50,"ИВАНОВ ИВАН ИВАНОВИЧ","","",,,,)"};
    EXPECT_EQ(lines, expected);
}

TEST(ExpProv, PersonWithoutDividendsGetsNoPostings2356) {
    TRecOneMesNDFL n{};
    n.Doxod = m(1000);
    n.DoxYd = m(130);
    TRecOneMesESN e{};
    const QStringList lines = ExpProvLines(ExpProvSums(n, e), writerDefaults(),
                                           ExpProvPeriod{1, 1, 12, QStringLiteral("2004")},
                                           QStringLiteral("А Б В"), QStringLiteral("1"));
    // Only amounts 0 and 3, income and tax, are not zero. The size is asserted because the lines
    // are indexed next.
    ASSERT_EQ(lines.size(), 2);
    // The commas on both sides make this match a whole field and not the tail of a larger number.
    EXPECT_TRUE(lines[0].contains(QStringLiteral(",1000.00,")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",130.00,")));
}

TEST(ExpProv, DialogItemsGiveTheAcceptedFilterForms) {
    // Holds both kinds of quote, so neither kind could enclose it as a literal.
    const QString shop = QStringLiteral("0\"1'    ");
    const struct {
        int item;
        QString filter;
    } cases[] = {{0, QStringLiteral("INSERT = 1")},
                 {1, QStringLiteral("SHOP = \"02      \"")},
                 {2, QStringLiteral("1=1")},
                 {3, QStringLiteral("RECNO() = 1")},
                 {-1, QStringLiteral("RECNO() = 1")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Only item 1 uses the code, with its padding blanks kept. Item 3 and -1, which stands for
        // no choice, both fall back to the current row's form.
        const QString f = TFormYslExp1C::filterOf(c.item, QStringLiteral("02      "));
        EXPECT_EQ(f, c.filter);
        // A filter must also pass the check of PersonFilter, so a new form has to be added there
        // too.
        EXPECT_TRUE(PersonFilter::isAccepted(f));
    }
    // A code with both quote characters cannot change the expression: it matches nothing.
    EXPECT_EQ(TFormYslExp1C::filterOf(1, shop), QStringLiteral("SHOP = \"\""));
}
