// The NDFL of one person over small working folders, with figures computed by hand from the
// Tax Code: 13 % on income less deductions, the year-to-date tax in whole roubles.
#include "core/DoxList.h"
#include "core/NdflCalc.h"
#include "core/SpisNdflSource.h"
#include "tests/core/ndfl/NdflYear.h"

#include <gtest/gtest.h>

using namespace melta;
using namespace melta::testing;

namespace {

TRecOneMesNDFL allMes(NdflYear& y, int card, int last, int first) {
    y.select(card);
    SpisNdflSource source(*y.module);
    TRecOneMesNDFL r;
    OneMenAllMes(source, source.card().key, last, first, r);
    return r;
}

Money vichOfMonth(int month) {
    Money sum;
    for (const TRecDoxKod& line : ListDoxMes) {
        if (!line.YesDox) {
            sum += line.Summa[month - 1];
        }
    }
    return sum;
}

}  // namespace

// 10 000 a month from January; the 400-rouble deduction holds while the income of the year
// stays within 20 000: taxes 9 600 x 13 % = 1 248, 19 200 -> 2 496, 29 200 -> 3 796.
TEST(NdflCalc, ThreeMonthsWithAutomaticDeductions) {
    NdflYear y(2004);
    PersonSpec p;
    p.lgot = 0;
    p.autoVich = true;
    const int card = y.person(p);
    for (int m = 1; m <= 3; ++m) {
        y.dox(card, m, "2000", rub(10000));
    }
    y.open();
    const Money monthTax[] = {rub(1248), rub(1248), rub(1300)};
    for (int m = 1; m <= 3; ++m) {
        const TRecOneMesNDFL r = allMes(y, card, m, m);
        EXPECT_EQ(r.DoxMesIs, monthTax[m - 1]) << m;
        EXPECT_EQ(r.DoxIs, monthTax[m - 1]) << m;
        EXPECT_EQ(r.DoxMes, rub(10000));
    }
    const TRecOneMesNDFL q = allMes(y, card, 3, 1);
    EXPECT_EQ(q.Doxod, rub(30000));
    EXPECT_EQ(q.Vich, rub(800));
    EXPECT_EQ(q.VichMes, Money());
    EXPECT_EQ(q.DoxObl, rub(29200));
    EXPECT_EQ(q.DoxIs, rub(3796));
    EXPECT_EQ(q.DoxMesIs, rub(1300));
    EXPECT_EQ(vichOfMonth(1), rub(400));
    EXPECT_EQ(vichOfMonth(2), rub(400));
    EXPECT_EQ(vichOfMonth(3), Money());
    // The month row of the last month exists afterwards.
    SpisNdflSource source(*y.module);
    EXPECT_TRUE(source.mesRow(source.card().key, 3).has_value());
    EXPECT_FALSE(source.mesRow(source.card().key, 4).has_value());
}

TEST(NdflCalc, TaxOfBaseRoundsWholeRoublesHalvesUp) {
    struct Case {
        double base;
        int rate;
        double tax;
    } cases[] = {
        {1234.50, 13, 160},                    // 160.485
        {1235.00, 13, 161},                    // 160.55
        {1000.00, 35, 350}, {1.00, 50, 1},     // exactly half
        {0.99, 50, 0},      {-10.00, 35, -3},  // -3.5 goes up to -3
        {0, 13, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NalogBaseRate(c.rate, rub(c.base), Money()), rub(c.tax)) << c.base;
    }
    EXPECT_EQ(NalogBaseRate(13, rub(1235), rub(100)), rub(61));
}

// Month taxes are differences of year-to-date taxes, so the rounding of one month is made
// good in the next: 1 234.50 a month gives 160, 321 (320.97), 481 (481.455).
TEST(NdflCalc, RoundingHappensOnTheYearToDate) {
    NdflYear y(2004);
    const int card = y.person({});
    for (int m = 1; m <= 3; ++m) {
        y.dox(card, m, "2000", rub(1234.50));
    }
    y.open();
    EXPECT_EQ(allMes(y, card, 1, 1).DoxMesIs, rub(160));
    EXPECT_EQ(allMes(y, card, 2, 2).DoxMesIs, rub(161));
    EXPECT_EQ(allMes(y, card, 3, 3).DoxMesIs, rub(160));
    EXPECT_EQ(allMes(y, card, 3, 1).DoxIs, rub(481));
}

// The standard deductions of months 1..3 of each case, and the month tax of March.
TEST(NdflCalc, StandardDeductionsOf2004And2005) {
    struct Case {
        const char* name;
        int year;
        int lgot, child, childInv;
        bool single;
        double income;  // each month
        double vich[3];
    } cases[] = {
        // 2004: 300 a child, 600 for a single parent, disabled children not apart; limit 20 000
        {"2004 single parent two children", 2004, 0, 2, 0, true, 10000, {1600, 1600, 0}},
        {"2004 two children one disabled", 2004, 1, 2, 1, false, 5000, {600, 600, 600}},
        {"2004 just over the limit", 2004, 0, 2, 0, true, 20000.01, {0, 0, 0}},
        {"2004 at the limit", 2004, 0, 2, 0, true, 20000, {1600, 0, 0}},
        // 2005: 600 a child, disabled children too, doubled for a single parent; the child
        // limit is 40 000, the 400-rouble one stays at 20 000
        {"2005 child and disabled child", 2005, 0, 1, 1, false, 15000, {1600, 1200, 0}},
        {"2005 single parent", 2005, 1, 1, 0, true, 10000, {1200, 1200, 1200}},
        // personal deductions without limit
        {"LGOT 9", 2004, 9, 0, 0, false, 50000, {3000, 3000, 3000}},
        {"LGOT 3", 2005, 3, 0, 0, false, 50000, {500, 500, 500}},
        {"LGOT 1", 2004, 1, 0, 0, false, 1000, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NdflYear y(c.year);
        PersonSpec p;
        p.autoVich = true;
        p.lgot = c.lgot;
        p.child = c.child;
        p.childInv = c.childInv;
        p.singlRod = c.single;
        const int card = y.person(p);
        for (int m = 1; m <= 3; ++m) {
            y.dox(card, m, "2000", rub(c.income));
        }
        // An entered deduction row never counts when deductions are automatic.
        y.dox(card, 1, "103", rub(777), false);
        y.open();
        const TRecOneMesNDFL r = allMes(y, card, 3, 1);
        Money total;
        for (int m = 1; m <= 3; ++m) {
            EXPECT_EQ(vichOfMonth(m), rub(c.vich[m - 1])) << m;
            total += rub(c.vich[m - 1]);
        }
        EXPECT_EQ(r.Vich, total);
        const Money base = rub(c.income) * std::int64_t{3} - total;
        EXPECT_EQ(r.DoxIs, NalogBaseRate(13, base, Money()));
    }
}

// Entered deductions count when they are not automatic; DoxObl stays at 0 when they exceed
// the income, while the material-benefit base may go below zero.
TEST(NdflCalc, BasesAndEnteredDeductions) {
    NdflYear y(2004);
    const int card = y.person({});
    y.dox(card, 1, "2000", rub(1000));
    y.dox(card, 1, "103", rub(3000), false);
    y.dox(card, 1, "2610", rub(1000), true, "601", rub(1500));
    y.dox(card, 1, "9001", rub(5000));  // outside every NDFL figure
    y.open();
    const TRecOneMesNDFL r = allMes(y, card, 1, 1);
    EXPECT_EQ(r.Doxod, rub(1000));
    EXPECT_EQ(r.Vich, rub(3000));
    EXPECT_EQ(r.DoxObl, Money());
    EXPECT_EQ(r.DoxIs, Money());
    EXPECT_EQ(r.Vigod, rub(1000));
    EXPECT_EQ(r.VigObl, rub(-500));
    EXPECT_EQ(r.Skid, rub(1500));
    EXPECT_EQ(r.DoxNeOpn, rub(5000));
    EXPECT_EQ(r.DoxMes, rub(2000));
}

// Dividends at 6 % (2004) or 9 % (2005) of the month rows' base, material benefit at 35 %;
// a non-resident pays 30 % on everything, all of it in the basic base.
TEST(NdflCalc, ResidentAndNonResidentRates) {
    struct Case {
        int year;
        bool rezident;
        double doxod, doxIs, divid, nadIs, vigod, priIs;
    } cases[] = {
        {2004, true, 10000, 1300, 5000, 300, 1000, 350},
        {2005, true, 10000, 1300, 5000, 450, 1000, 350},
        {2004, false, 16000, 4800, 0, 1500, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year * 10 + c.rezident);
        NdflYear y(c.year);
        PersonSpec p;
        p.rezident = c.rezident;
        p.lgot = 0;
        p.autoVich = true;  // a non-resident gets no standard deductions
        const int card = y.person(p);
        y.dox(card, 1, "2000", rub(10000));
        y.dox(card, 1, "1010", rub(5000));
        y.dox(card, 1, "2610", rub(1000));
        y.mes(card, 1, {{}, {}, {}, {}, {}, {}, rub(5000)});
        y.open();
        const TRecOneMesNDFL r = allMes(y, card, 1, 1);
        EXPECT_EQ(r.Doxod, rub(c.doxod));
        if (c.rezident) {
            EXPECT_EQ(r.Vich, rub(400));
        } else {
            EXPECT_EQ(r.Vich, Money());
            EXPECT_EQ(r.DoxObl, rub(16000));
        }
        EXPECT_EQ(r.DoxIs + (c.rezident ? rub(52) : Money()), rub(c.doxIs));  // 400 x 13 %
        EXPECT_EQ(r.Divid, rub(c.divid));
        EXPECT_EQ(r.DivObl, rub(5000));
        EXPECT_EQ(r.DivMesObl, rub(5000));
        EXPECT_EQ(r.NadIs, rub(c.nadIs));
        EXPECT_EQ(r.Vigod, rub(c.vigod));
        EXPECT_EQ(r.PriIs, rub(c.priIs));
    }
}

// The settings change the rates: 13Nalog 12, NerezNalog 25; a stored 35Nalog of 0 is 35.
TEST(NdflCalc, RatesFromSettings) {
    NdflYear y(2004);
    ProgIni->writeInteger("Main", "13Nalog", 12);
    ProgIni->writeInteger("Main", "35Nalog", 0);
    ProgIni->writeInteger("Main", "DoxodLgot", 30000);
    const NdflRates rates = ReadNdflRates();
    EXPECT_EQ(rates.basic, 12);
    EXPECT_EQ(rates.benefit, 35);
    EXPECT_EQ(rates.dividend, 6);
    EXPECT_EQ(rates.nonResident, 30);
    EXPECT_EQ(rates.doxodLgot, rub(30000));
    EXPECT_EQ(rates.childLimit, rub(30000));
    const NdflRates r2005 = ReadNdflRates(ProgIni.get(), 5);
    EXPECT_EQ(r2005.dividend, 9);
    EXPECT_EQ(r2005.childLimit, rub(40000));
    const int card = y.person({});
    y.dox(card, 1, "2000", rub(10000));
    y.open();
    EXPECT_EQ(allMes(y, card, 1, 1).DoxIs, rub(1200));
}

// Without bAutoNDFL the taxes are those typed into the month rows.
TEST(NdflCalc, EnteredTaxFromMonthRows) {
    NdflYear y(2004);
    ProgIni->writeBool("Main", "bAutoNDFL", false);
    PersonSpec typed;
    const int a = y.person(typed);
    PersonSpec equal;
    equal.surname = QStringLiteral("ПЕТРОВ");
    equal.sovpNdfl = true;
    const int b = y.person(equal);
    for (int card : {a, b}) {
        y.dox(card, 1, "2000", rub(10000));
        y.dox(card, 2, "2000", rub(10000));
        y.mes(card, 1, {rub(1000), rub(900), rub(10), rub(0), rub(5), rub(5), {}});
        y.mes(card, 2, {rub(1100), rub(1100), rub(0), rub(0), rub(0), rub(0), {}});
    }
    y.open();
    const TRecOneMesNDFL r = allMes(y, a, 2, 1);
    EXPECT_EQ(r.DoxIs, rub(2100));
    EXPECT_EQ(r.DoxYd, rub(2000));
    EXPECT_EQ(r.NadIs, rub(10));
    EXPECT_EQ(r.PriYd, rub(5));
    EXPECT_EQ(r.DoxMesIs, rub(1100));
    EXPECT_EQ(r.DoxMesYd, rub(1100));
    EXPECT_EQ(r.Dolg, rub(110));
    // SOVP_NDFL: every withheld figure is the computed one, whatever the rows hold.
    const TRecOneMesNDFL s = allMes(y, b, 2, 1);
    EXPECT_EQ(s.DoxYd, rub(2100));
    EXPECT_EQ(s.NadYd, rub(10));
    EXPECT_EQ(s.PriYd, rub(5));
    EXPECT_EQ(s.DoxMesYd, rub(1100));
}

// With bAutoNDFL the withheld figures stay as typed, the computed ones are recalculated.
TEST(NdflCalc, CumulativeModeKeepsWithheldFromMonthRows) {
    NdflYear y(2004);
    PersonSpec p;
    p.surname = QStringLiteral("СИДОРОВ");
    const int card = y.person(p);
    PersonSpec e = p;
    e.surname = QStringLiteral("КУЗНЕЦОВ");
    e.sovpNdfl = true;
    const int equal = y.person(e);
    for (int c : {card, equal}) {
        y.dox(c, 1, "2000", rub(10000));
        y.dox(c, 2, "2000", rub(10000));
        y.mes(c, 1, {rub(999), rub(1000), {}, {}, {}, {}, {}});
        y.mes(c, 2, {rub(999), rub(1200), {}, {}, {}, {}, {}});
    }
    y.open();
    const TRecOneMesNDFL r = allMes(y, card, 2, 1);
    EXPECT_EQ(r.DoxIs, rub(2600));
    EXPECT_EQ(r.DoxMesIs, rub(1300));
    EXPECT_EQ(r.DoxYd, rub(2200));
    EXPECT_EQ(r.DoxMesYd, rub(1200));
    const TRecOneMesNDFL s = allMes(y, equal, 2, 2);
    EXPECT_EQ(s.DoxIs, rub(1300));
    EXPECT_EQ(s.DoxYd, rub(1300));
}

// Hired in March: the lists start in March, so a stray February row does not count.
TEST(NdflCalc, PersonHiredInMarch) {
    NdflYear y(2004);
    PersonSpec p;
    p.dataIn = QDate(2004, 3, 15);
    const int card = y.person(p);
    y.dox(card, 2, "2000", rub(5000));
    y.dox(card, 3, "2000", rub(10000));
    y.open();
    const TRecOneMesNDFL r = allMes(y, card, 3, 1);
    EXPECT_EQ(r.Doxod, rub(10000));
    EXPECT_EQ(r.DoxIs, rub(1300));
    EXPECT_EQ(ListDoxGod.front().Summa[1], rub(5000));
    EXPECT_EQ(ListDoxMes.front().Summa[1], Money());
}

TEST(NdflCalc, MesLastDox) {
    NdflYear y(2004);
    PersonSpec lateIncome;
    lateIncome.dataOut = QDate(2004, 5, 20);
    const int a = y.person(lateIncome);
    y.dox(a, 7, "2000", rub(100));
    y.dox(a, 9, "103", rub(100), false);  // a deduction row is no income
    PersonSpec noLater = lateIncome;
    noLater.surname = QStringLiteral("ПЕТРОВ");
    const int b = y.person(noLater);
    y.dox(b, 5, "2000", rub(100));
    PersonSpec staying;
    staying.surname = QStringLiteral("СИДОРОВ");
    const int c = y.person(staying);
    PersonSpec gone;
    gone.surname = QStringLiteral("КУЗНЕЦОВ");
    gone.dataOut = QDate(2003, 11, 30);
    const int d = y.person(gone);
    y.open();
    const struct {
        int card;
        int month;
    } cases[] = {{a, 7}, {b, 5}, {c, 12}, {d, 0}};
    for (const auto& k : cases) {
        y.select(k.card);
        SpisNdflSource source(*y.module);
        const NdflCard card = source.card();
        EXPECT_EQ(MesLastDox(source, card.key, card.dataOut), k.month) << k.card;
    }
}

// The income lines: merging rows of one code, flags and reporting codes from the book.
TEST(NdflCalc, IncomeLinesFromRows) {
    NdflYear y(2004);
    y.vidDox("7001", "", true, true, "4800");  // exempt, reported as 4800
    const int card = y.person({});
    y.dox(card, 1, "2000", rub(100), true, "103", rub(10));
    y.dox(card, 2, "2000", rub(200));  // joins the line of "103"
    y.dox(card, 1, "2720", rub(300), true, "501", rub(30));
    y.dox(card, 2, "2720", rub(400), true, "502", rub(40));  // another deduction: new line
    y.dox(card, 3, "2730", Money(), true, "502", rub(50));   // no amount: no trace
    y.dox(card, 3, "7001", rub(1000));
    y.dox(card, 3, "9999", rub(7));  // not in the book: ordinary, taxable, own code
    y.open();
    const TRecOneMesNDFL r = allMes(y, card, 3, 1);
    ASSERT_EQ(ListDoxMes.size(), 5u);
    const TRecDoxKod& salary = ListDoxMes[0];
    EXPECT_EQ(salary.Kod.text(), "2000");
    EXPECT_EQ(salary.KodSkid.text(), "103");
    EXPECT_EQ(salary.Summa[0], rub(100));
    EXPECT_EQ(salary.Summa[1], rub(200));
    EXPECT_EQ(ListDoxMes[1].KodSkid.text(), "501");
    EXPECT_EQ(ListDoxMes[2].KodSkid.text(), "502");
    EXPECT_EQ(ListDoxMes[3].Kod.text(), "4800");
    EXPECT_TRUE(ListDoxMes[3].NoOblag);
    EXPECT_EQ(ListDoxMes[4].Kod.text(), "9999");
    EXPECT_TRUE(ListDoxMes[4].Opn);
    EXPECT_EQ(ListDoxGod[3].Kod.text(), "7001");  // the year list keeps the income code
    EXPECT_EQ(r.Doxod, rub(2007));
    EXPECT_EQ(r.Skid, rub(80));
    EXPECT_EQ(r.DoxObl, rub(2007 - 80 - 1000));
}

// A first month above the last gives an empty record, the month figures too.
TEST(NdflCalc, EmptyPeriod) {
    NdflYear y(2004);
    const int card = y.person({});
    y.dox(card, 1, "2000", rub(100));
    y.open();
    const TRecOneMesNDFL r = allMes(y, card, 1, 2);
    EXPECT_EQ(r.Doxod, Money());
    EXPECT_EQ(r.DoxIs, Money());
    EXPECT_EQ(r.DoxMesIs, Money());  // January's tax lies outside the period
}

// Automatic deductions only for the months of work: hired in March, dismissed in May, a
// last payment in June; 400 in March, April and May (income to date 5 000 .. 15 000).
TEST(NdflCalc, AutomaticDeductionsOnlyInMonthsOfWork) {
    NdflYear y(2004);
    PersonSpec p;
    p.lgot = 0;
    p.autoVich = true;
    p.dataIn = QDate(2004, 3, 1);
    p.dataOut = QDate(2004, 5, 31);
    const int card = y.person(p);
    for (int m = 3; m <= 6; ++m) {
        y.dox(card, m, "2000", rub(5000));
    }
    y.open();
    const TRecOneMesNDFL r = allMes(y, card, 6, 1);
    EXPECT_EQ(r.Vich, rub(1200));
    EXPECT_EQ(vichOfMonth(2), Money());
    EXPECT_EQ(vichOfMonth(6), Money());
    EXPECT_EQ(r.DoxIs, rub(2444));  // 18 800 at 13 %
    EXPECT_EQ(r.DoxMesIs, rub(650));
}

// Merging rows into lines, in the order the rows come.
TEST(NdflCalc, AddDoxKodMergesIntoTheFirstMatchingLine) {
    struct Row {
        const char* kod;
        const char* kodSkid;
        bool yesDox;
        double summa, sumSkid;
        int month;
    };
    const struct {
        const char* name;
        std::vector<Row> rows;
        std::vector<const char*> lines;  // income code / deduction code of each line
    } cases[] = {
        {"line without deduction takes the row's",
         {{"2000", "", true, 100, 0, 1}, {"2000", "103", true, 50, 5, 2}},
         {"2000/103"}},
        {"row without deduction joins",
         {{"2000", "103", true, 100, 5, 1}, {"2000", "", true, 50, 0, 2}},
         {"2000/103"}},
        {"two deductions, two lines",
         {{"2720", "501", true, 100, 5, 1}, {"2720", "502", true, 50, 5, 1}},
         {"2720/501", "2720/502"}},
        {"income and deduction of one code",
         {{"2000", "", true, 100, 0, 1}, {"2000", "", false, 50, 0, 1}},
         {"2000/", "2000/"}},
        {"deduction lines merge",
         {{"103", "", false, 400, 0, 1}, {"103", "X", false, 400, 0, 2}},
         {"103/X"}},
        {"no amount, no line", {{"2000", "103", true, 0, 50, 1}}, {}},
        {"no code, no line", {{"", "", true, 10, 0, 1}}, {}},
        {"codes cut to four characters",
         {{"20001", "", true, 1, 0, 1}, {"2000", "", true, 1, 0, 1}},
         {"2000/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DoxList list;
        Money total;
        for (const Row& r : c.rows) {
            AddDoxKod(r.kod, r.kodSkid, r.yesDox, rub(r.summa), rub(r.sumSkid), r.month, list);
            total += rub(r.summa);
        }
        ASSERT_EQ(list.size(), c.lines.size());
        Money inLines;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].Kod.text() + "/" + list[i].KodSkid.text(), c.lines[i]);
            for (int m = 0; m < 12; ++m) {
                inLines += list[i].Summa[m];
            }
        }
        if (!list.empty()) {
            EXPECT_EQ(inLines, total);
        }
    }
}

TEST(NdflCalc, NalogByRatesComparesWithTheStoredTaxes) {
    const NdflRates rates = ReadNdflRates(nullptr, 4);
    NalogTriple taxes;
    MesRow stored;
    stored.doxMesIs = rub(1300);
    stored.nadMesIs = rub(60);
    stored.priMesIs = rub(35);
    EXPECT_TRUE(NalogByRates(rates, true, {rub(10000), rub(1000), rub(100)}, {}, taxes, stored));
    EXPECT_FALSE(NalogByRates(rates, false, {rub(10000), rub(1000), rub(100)}, {}, taxes, stored));
    EXPECT_EQ(taxes.basic, rub(3000));
    EXPECT_EQ(taxes.dividend, rub(300));
    EXPECT_EQ(taxes.benefit, rub(30));
}
