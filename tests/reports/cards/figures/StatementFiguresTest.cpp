// The per-person statements' figures over hand-made library records: the ESN statement's rows,
// rates, totals and summary, the regression marker, the NDFL statement's tax cells and totals,
// the tax-debt split and the pay slip.
#include "reports/cards/NdflStatementFigures.h"
#include "reports/cards/VspomFigures.h"

#include "core/MesESN.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace melta;

namespace {

using Vars = QHash<QString, QString>;

// The sink holds vars by reference, so vars must outlive it. Inserting replaces: each later row
// overwrites the values of the row before, and a name the later call does not write keeps its old
// text.
VspomSink into(Vars& vars) {
    return [&vars](const QString& n, const QString& v) { vars.insert(n, v); };
}

Money rub(double r) {
    return Money::fromDouble(r);
}

VspomPerson person(const char* surname) {
    VspomPerson p;
    p.tabN = QStringLiteral("7");
    p.surname = QString::fromUtf8(surname);
    return p;
}

TEST(VspomRow, RatesAndBlankAmounts) {
    TRecOneMesESN r{};
    r[EsnRec::PeriodIncome] = rub(10000);
    r[EsnRec::PeriodBudgetBase] = rub(10000);
    r[EsnRec::PeriodBudgetTax] = rub(2800);
    // A tax without a base must not divide by zero: the rate comes out as "0.0 %", while a fund
    // with neither tax nor base gets a blank.
    r[EsnRec::PeriodFssTax] = rub(50);  // no FSS base
    VspomFigures f;
    Vars v;
    f.addRow(into(v), person("ИВАНОВ"), r, 1.0);
    EXPECT_EQ(v.value("AvBjStav"), "28.0 %");
    EXPECT_EQ(v.value("AvFSSStav"), "0.0 %");
    EXPECT_EQ(v.value("AvFOMSStav"), "");
    EXPECT_EQ(v.value("AvFOMS"), "");
    EXPECT_EQ(v.value("All"), "10000.00");
    EXPECT_EQ(v.value("Pol"), "M");  // the Latin letter
    EXPECT_EQ(v.value("Chislen"), "1.00");
    // Zero amounts in a person's row must be blank; the totals row, tested below, does print
    // "0.00".
    for (const QString& value : v) {
        EXPECT_NE(value, "0.00");
    }
}

TEST(VspomRow, TwoPersonsTotalsAndSummary) {
    // The first has a disabled persons' benefit of 1000, the second none; shares 6/12, 4/12.
    TRecOneMesESN a{};
    a[EsnRec::PeriodIncome] = rub(20000);
    a[EsnRec::PeriodBudgetBase] = rub(19000);
    a[EsnRec::PeriodBudgetTax] = rub(2000);
    a[EsnRec::PeriodPfrInsurance] = rub(1300);
    a[EsnRec::PeriodPfrFunded] = rub(300);
    a[EsnRec::PeriodExemptInvalid] = rub(1000);
    TRecOneMesESN b{};
    b[EsnRec::PeriodIncome] = rub(15000);
    b[EsnRec::PeriodBudgetBase] = rub(15000);
    b[EsnRec::PeriodBudgetTax] = rub(2100);
    b[EsnRec::PeriodPfrInsurance] = rub(1000);
    b[EsnRec::PeriodPfrFunded] = rub(200);
    VspomFigures f;
    Vars v;
    f.addRow(into(v), {}, a, 0.5);
    f.addRow(into(v), {}, b, 4.0 / 12);
    // Called without an object, so the excluded person cannot reach the sums gathered in f.
    VspomFigures::excludedRow(into(v), person("ПЕТРОВ"));
    EXPECT_EQ(v.value("All"), "Искл");
    EXPECT_EQ(v.value("Iskluchen").size(), 56);
    EXPECT_EQ(v.value("OblBj"), "");
    f.totals(into(v), 3);
    // The sums cover the two added persons. SumPf is 1300 + 300 + 1000 + 200 = 2800, and sOblBj is
    // both bases plus the exempt 1000: 19000 + 15000 + 1000 = 35000. The rate leaves the exempt
    // part out: 4100 / 34000 = 12.06, shown as 12.1 %. Chislen is 0.5 + 0.333 = 0.83. KolichPeople
    // is simply the 3 passed in, so it counts the excluded person too.
    const std::pair<const char*, const char*> expected[] = {
        {"Fam", "Итого:"},      {"All", "35000.00"},   {"Lgoty", "1000.00"},
        {"SumPf", "2800.00"},   {"VichPF", "2800.00"}, {"LgBj", "140.00"},
        {"LgFSS", "40.00"},     {"IsBj", "4840.00"},   {"NacBj", "1900.00"},
        {"sOblBj", "35000.00"}, {"Chislen", "0.83"},   {"KolichPeople", "3"},
        {"AvFSS", "0.00"},      {"AvFSSStav", ""},     {"AvBjStav", "12.1 %"},
        {"IsFSS", "40.00"},     {"sOblPF", "0.00"},    {"sSumPFVmen", "0.00"}};
    for (const auto& [name, text] : expected) {
        EXPECT_EQ(v.value(QLatin1String(name)), QString::fromUtf8(text)) << name;
    }
}

TEST(VspomRow, RecordOfThePeriodAndShare) {
    TRecOneMesESN r{}, toLast{}, before{};
    r[EsnRec::PeriodBudgetBase] = rub(999);
    r[EsnRec::PeriodIncome] = rub(500);
    toLast[EsnRec::PeriodBudgetBase] = rub(6000);
    toLast[EsnRec::PeriodExemptInvalid] = rub(300);
    before[EsnRec::PeriodBudgetBase] = rub(2500);
    before[EsnRec::PeriodExemptInvalid] = rub(100);
    // Bases and exemptions for the period are the running figure to its last month less the one
    // before it: 6000 - 2500 = 3500 and 300 - 100 = 200. The 999 in r is replaced, while the
    // income of 500 is taken from r as it stands.
    const TRecOneMesESN row = VspomRowRecord(r, toLast, before);
    EXPECT_EQ(row[EsnRec::PeriodBudgetBase], rub(3500));
    EXPECT_EQ(row[EsnRec::PeriodExemptInvalid], rub(200));
    EXPECT_EQ(row[EsnRec::PeriodIncome], rub(500));

    TRecOneMesESN shares{};
    // Headcount shares are stored by month number from HeadcountBefore. Months 3 to 5 average (1 +
    // 0.5 + 0) / 3 = 0.5, so a month with a zero share still counts in the divisor.
    shares[EsnRec::HeadcountBefore + 3] = rub(1);
    shares[EsnRec::HeadcountBefore + 4] = rub(0.5);
    shares[EsnRec::HeadcountBefore + 5] = rub(0);
    EXPECT_DOUBLE_EQ(VspomShare(shares, 3, 5), 0.5);
    // A range that ends before it starts holds no months and must give 0, not a division by zero.
    EXPECT_DOUBLE_EQ(VspomShare(shares, 1, 0), 0.0);
}

TEST(VspomRow, EmptySelection) {
    Vars v;
    // Only the row's own names are blanked; names that belong to the totals stay unset.
    VspomFigures::emptyRowSet(into(v));
    EXPECT_TRUE(v.contains("IsBj"));
    EXPECT_FALSE(v.contains("sOblPF"));
    EXPECT_FALSE(v.contains("KolichPeople"));
    for (const QString& value : v) {
        EXPECT_TRUE(value.isEmpty());
    }
    VspomFigures f;
    // With no rows added the amounts are still printed as zeros, but the rate is blank.
    f.totals(into(v), 0);
    EXPECT_EQ(v.value("AvBj"), "0.00");
    EXPECT_EQ(v.value("AvBjStav"), "");
}

TEST(VspomMarkerTest, RegressionGroupBoundary) {
    // Up to 30 persons the share is 30 %, from 31 on it is 10 %. Halves round to the even number:
    // 5 persons give 1.5 and so 2, 15 give 4.5 and so 4, 35 give 3.5 and so 4, 45 give 4.5 and so
    // 4. Ordinary rounding up would break the cases of 15 and 45.
    const std::pair<int, const char*> cases[] = {
        {1, "30%\r0\rчел."},  {5, "30%\r2\rчел."},  {15, "30%\r4\rчел."}, {30, "30%\r9\rчел."},
        {31, "10%\r3\rчел."}, {35, "10%\r4\rчел."}, {45, "10%\r4\rчел."}};
    for (const auto& [persons, label] : cases) {
        const VspomMarker m = VspomExclusion(persons);
        EXPECT_EQ(m.label, QString::fromUtf8(label)) << persons;
        EXPECT_EQ(m.label.section(QLatin1Char('\r'), 1, 1).toInt(), m.count);
    }
}

TEST(VspomSort, LargestFirstEqualBasesKeepOrder) {
    QList<TVspomItem> list = {{1, rub(100)}, {2, rub(300)}, {3, rub(100)}, {4, rub(300)}};
    // The sort has to be stable: records 2 and 4 share the base 300, records 1 and 3 the base 100,
    // and each pair keeps its order.
    SortVspomList(list);
    QList<int> order;
    for (const TVspomItem& i : list) {
        order << i.RecNo;
    }
    EXPECT_EQ(order, (QList<int>{2, 4, 1, 3}));
    // A positive result puts the first item after the second, so the smaller base gives 5 and the
    // larger -5.
    EXPECT_EQ(CompareVspomBase({0, rub(1)}, {0, rub(2)}), 5);
    EXPECT_EQ(CompareVspomBase({0, rub(2)}, {0, rub(1)}), -5);
}

TEST(NdflStatement, TaxCellsAndTotalsOfRoundedTaxes) {
    TRecOneMesNDFL r{};
    r.Doxod = rub(100);
    r.DoxObl = rub(100);
    r.DoxIs = rub(12.56);
    NdflStatementFigures f;
    Vars v;
    f.addRow(into(v), r);
    // The tax is rounded to whole roubles for show, but the rate is taken from the unrounded 12.56
    // of 100.
    EXPECT_EQ(v.value("dox_n_is"), "13.00\n12.6 %");
    EXPECT_EQ(v.value("dox_n_yd"), "");  // no withholding
    EXPECT_EQ(v.value("doxod"), "100.00");
    EXPECT_EQ(v.value("vich"), "");
    f.addRow(into(v), r);
    f.totals(into(v));
    // Totals add the taxes already rounded: 13 + 13 = 26, which is 13.0 % of 200. Adding 12.56
    // twice would give 25.12 and 12.6 %.
    EXPECT_EQ(v.value("tdox_n_is"), "26.00\n13.0 %");
    EXPECT_EQ(v.value("tdox_n_yd"), "0.00\n0.0 %");
    EXPECT_EQ(v.value("tdoxod"), "200.00");
    EXPECT_EQ(TaxCell(rub(5), Money()), "5.00\n0.0 %");
    // The result is the overlap of the two month ranges: 1-12 with 5-12 starts at 5, 1-12 with 1-3
    // ends at 3.
    EXPECT_EQ(PersonMonthRange(1, 12, 5, 12).first, 5);
    EXPECT_EQ(PersonMonthRange(1, 12, 1, 3).last, 3);
}

TEST(DebtStatement, DebtSplitByCollection) {
    TRecOneMesNDFL r{};
    r.DoxIs = rub(500);
    r.DoxYd = rub(400);
    r.NadIs = rub(50);
    // The period's debt is 500 - 400 + 50 = 150. With true it all goes to vzisk and leaves no
    // ostatok; with false it stays in ostatok.
    const DebtFigures handed = DebtRow(r, rub(0), true);
    EXPECT_EQ(handed.dolgRes, rub(150));
    EXPECT_EQ(handed.vzisk, rub(150));
    EXPECT_EQ(handed.ostatok, Money());
    // A past balance of -300 is a debt of 300, so the sign turns over and the result is 300 + 150
    // = 450.
    const DebtFigures kept = DebtRow(r, rub(-300), false);
    EXPECT_EQ(kept.dolgPast, rub(300));
    EXPECT_EQ(kept.dolgRes, rub(450));
    EXPECT_EQ(kept.ostatok, rub(450));
    DebtStatementFigures f;
    Vars v;
    f.addRow(into(v), handed);
    EXPECT_EQ(v.value("Vzisk"), "150.00");
    EXPECT_EQ(v.value("Ostatok"), "");
    TRecOneMesNDFL over{};
    over.DoxIs = rub(100);
    over.DoxYd = rub(130);
    f.addRow(into(v), DebtRow(over, Money(), false));
    EXPECT_EQ(v.value("dox_dolg"), "-30.00");
    // Over-withholding counts against the others' debts: 150 - 30 = 120. The row in kept was never
    // added to f.
    f.totals(into(v));
    EXPECT_EQ(v.value("tdolg_res"), "120.00");
    EXPECT_EQ(v.value("tOstatok"), "-30.00");
}

TEST(Kvitok, MonthBlockAndClampedFigures) {
    TRecOneMesNDFL n{};
    n.DoxMes = rub(3000);
    n.DoxMesYd = rub(390);
    n.Doxod = rub(9000);
    n.Vich = rub(8000);
    n.Skid = rub(1500);
    n.DoxYd = rub(1170);
    TRecOneMesESN e{};
    e[EsnRec::MonthPfrBase] = rub(3000);
    e[EsnRec::PeriodBudgetTax] = rub(100);
    e[EsnRec::PeriodPfrInsurance] = rub(300);
    e[EsnRec::PeriodPfrFunded] = rub(50);
    Vars v;
    SetKvitokVariables(into(v), n, e, 3, 2004, true);
    EXPECT_EQ(v.value("mesc"), "март 2004");
    EXPECT_EQ(v.value("nachisl"), "3000.00");
    EXPECT_EQ(v.value("yderg"), "390.00");
    // 9000 - 8000 - 1500 is -500, and a negative figure is shown as zero. The same holds for
    // socnalog below: 100 - 300 - 50 = -250.
    EXPECT_EQ(v.value("obldox"), "0.00");
    EXPECT_EQ(v.value("socnalog"), "0.00");
    EXPECT_EQ(v.value("pensiya"), "3000.00");
    EXPECT_EQ(v.value("iskl"), "0.00");
    EXPECT_EQ(v.value("vedomost"), "");
    e[EsnRec::PeriodFssTax] = rub(400);
    n.Doxod = rub(-5);
    // A fresh set is needed, since v still holds "iskl" from the first call and would hide its
    // absence.
    Vars next;
    SetKvitokVariables(into(next), n, e, 13, 2003, false);
    // The FSS tax lifts the sum above zero: 100 + 400 - 300 - 50 = 150.
    EXPECT_EQ(next.value("socnalog"), "150.00");
    EXPECT_EQ(next.value("doxod"), "0.00");
    // Month 13 has no name, so only the space and the year remain.
    EXPECT_EQ(next.value("mesc"), " 2003");
    EXPECT_FALSE(next.contains("iskl"));
}

}  // namespace
