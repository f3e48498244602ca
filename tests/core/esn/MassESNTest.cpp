// The mass calculation over a working folder: which persons and months it computes and what
// it stores in MES_ESN.DBF. 2005, men born 1970 (group 2) unless said.

#include "core/MassESN.h"
#include "support/EsnFolder.h"

#include <gtest/gtest.h>

using namespace melta;
using melta::test::EsnCard;
using melta::test::EsnFolder;

namespace {

using Taxes = std::array<Money, 6>;

// The order is the one the stored rows use, so a result can be compared directly with what
// folder.stored returns.
Taxes taxes(double budget, double ffoms, double tfoms, double fss, double ins, double fund) {
    return {Money::fromDouble(budget), Money::fromDouble(ffoms), Money::fromDouble(tfoms),
            Money::fromDouble(fss),    Money::fromDouble(ins),   Money::fromDouble(fund)};
}

// 10000 a month: 20 % less 10 % and 4 %, 0.8 %, 2 %, 3.2 %, 10 %, 4 %.
const Taxes kMonthOf10000 = taxes(600, 80, 200, 320, 1000, 400);

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder of its
// own. person() fills it and run() starts the mass calculation over it.
class MassESNTest : public ::testing::Test {
protected:
    EsnFolder folder{2005};

    // Overwrites unic and tabN of the given card and keeps its other fields. Income is paid in all
    // twelve months, so which months get a row depends on the FIRMES marks and not on missing
    // income.
    std::uint32_t person(const QString& unic, EsnCard card = {}) {
        card.unic = unic;
        card.tabN = unic;
        const std::uint32_t recNo = folder.addPerson(card);
        for (int m = 1; m <= 12; ++m) {
            folder.addIncome(m, 10000);
        }
        return recNo;
    }
    // Filter kind 2 takes every person. An empty progress function means that nothing can cancel
    // the run.
    MassEsnResult run(const QString& filter = MassEsnFilter(2, {}),
                      const std::function<bool(int, int)>& progress = {}) {
        return MassESNRun(folder.module(), filter, progress);
    }
};

TEST_F(MassESNTest, MarkedMonthsOfEveryPersonAreStored) {
    person(QStringLiteral("1"));
    person(QStringLiteral("2"));
    for (int m = 1; m <= 3; ++m) {
        folder.setFirmes(m, true, true);
    }
    const MassEsnResult res = run();
    EXPECT_EQ(res.persons, 2);
    EXPECT_FALSE(res.canceled);
    EXPECT_FALSE(folder.module().ApTMesESN.active()) << "the ESN tables are closed again";
    for (const char* unic : {"1", "2"}) {
        for (int m = 1; m <= 3; ++m) {
            EXPECT_EQ(folder.stored(QString::fromLatin1(unic), m), kMonthOf10000)
                << unic << " " << m;
        }
        // April has income too, but is not marked in FIRMES, so no row may appear.
        EXPECT_FALSE(folder.stored(QString::fromLatin1(unic), 4));
    }
    EXPECT_EQ(folder.storedRowCount(), 6);
    // The run sets its filter on the table of persons and must take it off again, or later users
    // of the table would see only a part of the cards.
    EXPECT_TRUE(folder.module().ApTableSpis.table().filter().isEmpty());
}

TEST_F(MassESNTest, NoMonthMarkedTouchesNoRow) {
    person(QStringLiteral("1"));
    // The person counts as processed although there was no month to compute.
    EXPECT_EQ(run().persons, 1);
    EXPECT_EQ(folder.storedRowCount(), 0);
}

TEST_F(MassESNTest, LaterMonthIsComputedAgainstWhatIsStoredForTheEarlierOnes) {
    person(QStringLiteral("1"));
    // January holds 1000 instead of the correct 600. The difference of 400 has to come off
    // February's budget tax.
    folder.addStored(1, {1000, 80, 200, 320, 1000, 400});
    folder.setFirmes(2, true, true);
    run();
    // Cumulative budget of 20000 is 1200; 1000 stands for January.
    EXPECT_EQ(folder.stored(QStringLiteral("1"), 2), taxes(200, 80, 200, 320, 1000, 400));
    // January is not marked, so its row stays as it was, even though it differs from the computed
    // tax.
    EXPECT_EQ(folder.stored(QStringLiteral("1"), 1), taxes(1000, 80, 200, 320, 1000, 400));
}

TEST_F(MassESNTest, TariffOfTheMonthChoosesTheScaleEvenFrom2005) {
    EsnCard big;
    big.unic = QStringLiteral("9");
    folder.addPerson(big);
    folder.addIncome(1, 300000);
    folder.setFirmes(1, true, true);
    run();
    // 56000 + 7.9 % of 20000 less 28000 + 3.9 % and 11200 + 1.6 % of 20000.
    EXPECT_EQ(folder.stored(QStringLiteral("9"), 1), taxes(17280, 2340, 5700, 9180, 28780, 11520));
    // The same month again, now at the maximum rate. The second run has to replace the January row
    // written by the first.
    folder.setFirmes(1, true, false);
    folder.addStored(99, {});  // a stray row of no month changes nothing
    run();
    // The first rows: 20 %, 0.8 %, 2 %, 3.2 %, 10 %, 4 % of 300000.
    EXPECT_EQ(folder.stored(QStringLiteral("9"), 1), taxes(18000, 2400, 6000, 9600, 30000, 12000));
}

TEST_F(MassESNTest, CardWithoutEsnGetsZeroRows) {
    EsnCard card;
    card.noEsn = true;
    person(QStringLiteral("5"), card);
    folder.setFirmes(4, true, true);
    run();
    // A row of zeros is not the same as no row: stored() would give an empty optional for the
    // latter, and the comparison would fail.
    EXPECT_EQ(folder.stored(QStringLiteral("5"), 4), Taxes{});
    EXPECT_EQ(folder.storedRowCount(), 1);
}

TEST_F(MassESNTest, PersonHiredInJuneGetsARowOfAnEmptyBaseForMarch) {
    EsnCard card;
    card.dataIn = QDate(2005, 6, 15);
    person(QStringLiteral("6"), card);
    folder.setFirmes(3, true, true);
    folder.setFirmes(7, true, true);
    run();
    // January to May have income rows as well, but they lie before the hiring month and are left
    // out.
    EXPECT_EQ(folder.stored(QStringLiteral("6"), 3), Taxes{});
    // July: 20000 from June on, nothing stored for June.
    EXPECT_EQ(folder.stored(QStringLiteral("6"), 7), taxes(1200, 160, 400, 640, 2000, 800));
}

TEST_F(MassESNTest, FilterChoosesThePersons) {
    EsnCard marked;
    marked.insert = 1;
    marked.shop = QStringLiteral("2");
    person(QStringLiteral("1"));
    person(QStringLiteral("2"), marked);
    struct Case {
        QString filter;
        bool first, second;
    } cases[] = {
        {MassEsnFilter(0, {}), false, true},
        {MassEsnFilter(1, QStringLiteral("1")), true, false},
        {MassEsnFilter(3, {}), true, false},  // the first card
    };
    int month = 0;
    for (const Case& c : cases) {
        ++month;  // a month of its own for each case
        // Takes the mark off the month of the previous case, so that each run has one marked
        // month. In the first case there is no previous month, and January is simply marked twice.
        folder.setFirmes(month - 1 > 0 ? month - 1 : 1, month == 1, true);
        folder.setFirmes(month, true, true);
        run(c.filter);
        // The stored rows of earlier cases stay in the folder. With a month of its own, a case
        // cannot pass on a row that another case wrote.
        EXPECT_EQ(folder.stored(QStringLiteral("1"), month).has_value(), c.first)
            << c.filter.toStdString();
        EXPECT_EQ(folder.stored(QStringLiteral("2"), month).has_value(), c.second)
            << c.filter.toStdString();
    }
    // The shop is padded with blanks to 8 characters.
    EXPECT_EQ(MassEsnFilter(1, QStringLiteral("12")), QStringLiteral("SHOP = \"12      \""));
}

TEST_F(MassESNTest, CancelStopsBeforeTheNextPersonAndKeepsWhatIsStored) {
    person(QStringLiteral("1"));
    person(QStringLiteral("2"));
    folder.setFirmes(1, true, true);
    QList<std::pair<int, int>> calls;
    // The function is called before each person with the number already done. It answers true at 0
    // and false at 1, so the first person is computed and the second is not.
    const MassEsnResult res = run(MassEsnFilter(2, {}), [&](int done, int total) {
        calls.append({done, total});
        return done < 1;
    });
    EXPECT_TRUE(res.canceled);
    EXPECT_EQ(res.persons, 1);
    EXPECT_TRUE(folder.stored(QStringLiteral("1"), 1));
    EXPECT_FALSE(folder.stored(QStringLiteral("2"), 1));
    // No further call follows the refusal.
    EXPECT_EQ(calls, (QList<std::pair<int, int>>{{0, 2}, {1, 2}}));
    // The filter comes off after a canceled run as well.
    EXPECT_TRUE(folder.module().ApTableSpis.table().filter().isEmpty());
}

}  // namespace
