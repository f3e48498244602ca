// The totals that other modules read after a build: per-code accruals and withholdings,
// the questions of the NDFL reports, the tax carried from the previous year and the record
// of a person's months of work.
#include "core/DoxList.h"
#include "core/M_LibNdfl.h"
#include "core/NdflCalc.h"
#include "core/SpisNdflSource.h"
#include "core/SumNY.h"
#include "tests/core/ndfl/NdflYear.h"

#include <gtest/gtest.h>

using namespace melta;
using namespace melta::testing;

namespace {

const TSumNYItem* itemOf(const QString& kod, int kind) {
    for (const TSumNYItem& item : ListSumNY) {
        if (item.Kod.text() == kod && item.Kind == kind) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

TEST(SumNY, AccrualsAndWithholdingsByCode) {
    NdflYear y(2004);
    const int card = y.person({});
    const int other = y.person(named("ПЕТРОВ"));
    y.dox(card, 1, "2000", rub(1000));
    y.dox(card, 3, "2000", rub(3000));
    y.dox(card, 4, "2300", rub(400));
    y.dox(card, 4, "103", rub(400), false);  // deductions are no accruals
    y.dox(card, 5, "2000", rub(5000));       // after the range
    y.yder(card, 3, "1", rub(100));
    y.yder(card, 4, "1", rub(150));
    y.yder(card, 4, "2", rub(70));
    y.yder(card, 4, "3", Money());  // no item
    y.yder(card, 2, "3", rub(9));   // before the range
    y.yder(other, 4, "1", rub(1));
    y.open();
    y.select(card);
    SpisNdflSource source(*y.module);
    Money accruals, withholdings;
    OneMenNY(source, 4, 3, accruals, withholdings);
    EXPECT_EQ(accruals, rub(3400));
    EXPECT_EQ(withholdings, rub(320));
    ASSERT_EQ(ListSumNY.size(), 3u);
    ASSERT_TRUE(itemOf("", 0));
    EXPECT_EQ(itemOf("", 0)->Summa, rub(3400));
    ASSERT_TRUE(itemOf("1", 1));
    EXPECT_EQ(itemOf("1", 1)->Summa, rub(250));
    ASSERT_TRUE(itemOf("2", 1));
    EXPECT_EQ(itemOf("2", 1)->Summa, rub(70));
    EXPECT_TRUE(itemOf("1", 1)->Name.text().isEmpty());

    // Months 2..2: only February counts, though the rows start in January.
    OneMenNY(source, 2, 2, accruals, withholdings);
    EXPECT_EQ(accruals, Money());
    EXPECT_EQ(withholdings, rub(9));

    // An empty range: zero sums and no items of the person before.
    OneMenNY(source, 4, 3, accruals, withholdings);
    OneMenNY(source, 2, 3, accruals, withholdings);
    EXPECT_EQ(accruals, Money());
    EXPECT_EQ(withholdings, Money());
    EXPECT_TRUE(ListSumNY.empty());
}

// The report questions over ListDoxMes of months 1..3.
TEST(NdflLists, ReportQuestions) {
    NdflYear y(2004);
    const int card = y.person({});
    y.dox(card, 1, "2000", rub(1000), true, "103", rub(100));
    y.dox(card, 2, "2000", rub(2000));
    y.dox(card, 2, "2720", rub(3000), true, "501", rub(2000));
    y.dox(card, 3, "1010", rub(500));  // dividends
    y.dox(card, 3, "9001", rub(700));  // not taxable
    y.dox(card, 3, "2610", Money());   // no amount: no line
    y.dox(card, 3, "103", rub(400), false);
    y.open();
    y.select(card);
    SpisNdflSource source(*y.module);
    ListDoxBild(source, 1, 3);

    TArr12 sums;
    ArrDoxNalog(3, 2, sums);
    EXPECT_EQ(sums[0], Money());  // before the first month asked
    EXPECT_EQ(sums[1], rub(3000));
    EXPECT_EQ(sums[2], Money());

    EXPECT_TRUE(IsGroupDox(""));
    EXPECT_TRUE(IsGroupDox("2"));
    EXPECT_FALSE(IsGroupDox("3"));
    EXPECT_FALSE(IsGroupDox("4"));

    std::vector<TSumKodItem> list;
    ListSumKod(true, list);
    ListSumKod(false, list);
    ASSERT_EQ(list.size(), 4u);  // 2000, 2720, 1010 and the empty reporting code of 9001
    EXPECT_EQ(list[0].Kod.text(), "2000");
    EXPECT_EQ(list[0].Sum1, rub(3000));
    EXPECT_EQ(list[0].Sum2, rub(3000));
    EXPECT_EQ(list[1].Sum1, rub(3000));
    EXPECT_EQ(list[2].Kod.text(), "1010");
}

TEST(NdflLists, TaxCarriedFromThePreviousYear) {
    NdflYear y(2004);
    const int card = y.person({});
    const int none = y.person(named("ПЕТРОВ"));
    y.mes(card, 0, {{}, rub(100.40), {}, Money(), {}, rub(0.60), {}});
    y.open();
    y.select(card);
    SpisNdflSource source(*y.module);
    EXPECT_EQ(NalYdPredGod(source, 1), rub(101));
    EXPECT_EQ(NalYdPredGod(source, 2), Money());
    y.select(none);
    EXPECT_EQ(NalYdPredGod(source, 1), Money());
}

// Hired in April, dismissed in September, a last payment in October: months 1..12 give
// the record of months 4..10, 62 000 of income at 13 %.
TEST(NdflLists, RecManNdflNarrowsToTheMonthsOfWork) {
    NdflYear y(2004);
    PersonSpec p;
    p.dataIn = QDate(2004, 4, 1);
    p.dataOut = QDate(2004, 9, 30);
    const int card = y.person(p);
    for (int m = 4; m <= 9; ++m) {
        y.dox(card, m, "2000", rub(10000));
    }
    y.dox(card, 10, "2000", rub(2000));
    y.open();
    y.select(card);
    SpisNdflSource source(*y.module);
    TRecOneMesNDFL r;
    RecManNDFL(source, 1, 12, r);
    EXPECT_EQ(r.Doxod, rub(62000));
    EXPECT_EQ(r.DoxMes, rub(2000));
    EXPECT_EQ(r.DoxIs, rub(8060));
    EXPECT_EQ(r.DoxMesIs, rub(260));
}

// The library's form reads DATA_OUT from the caller's own person table.
TEST(NdflLists, MesLastDoxFromTheCallersPersonTable) {
    NdflYear y(2004);
    PersonSpec p;
    p.dataOut = QDate(2004, 5, 20);
    const int card = y.person(p);
    y.dox(card, 8, "2000", rub(100));
    y.open();
    y.select(card);
    xbase::Table own;
    own.open(y.module->ApTableSpis.realPath());
    own.goTo(static_cast<std::uint32_t>(card));
    SpisNdflSource source(*y.module);
    EXPECT_EQ(MesLastDox(*y.module, source.card().key, own), 8);
}
