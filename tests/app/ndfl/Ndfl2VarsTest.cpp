// The report variables of the 2-NDFL certificate for persons built in memory.
#include "app/ndfl/Ndfl2.h"

#include <gtest/gtest.h>

using namespace melta;

namespace {

// Checks the variables that Ndfl2Vars fills from an organisation, a person and figures, with no
// window or table involved. vars() fixes the year, number and date, so tests differ only in the
// person and the figures. Totals are handed in already reckoned; what is tested is their place in
// the form, the cells that stay blank and the messages returned.
Money rub(int roubles) {
    return Money::fromInt(roubles);
}

// The month counts from 1 and is stored at index month - 1, so it must be 1 to 12. An empty group
// is a basic income; in these tests 2 stands for dividends, 3 for incomes at 35 % and 4 for
// property sales. With dox false the line is a deduction and is printed under Kod1, not KodDox1.
TRecDoxKod income(const QString& kod, const char* group, int month, int sum,
                  const QString& skid = {}, int skidSum = 0, bool dox = true) {
    TRecDoxKod l;
    l.Kod.assign(kod);
    l.KodSkid.assign(skid);
    l.YesDox = dox;
    l.Group.assign(QString::fromLatin1(group));
    l.Summa[month - 1] = rub(sum);
    l.SumSkid[month - 1] = rub(skidSum);
    return l;
}

GniFirma firma() {
    GniFirma f;
    f.inn = QStringLiteral("7707083893");
    f.surname = QStringLiteral("ИВАНОВА");
    f.name2 = QStringLiteral("МАРИЯ");
    f.patron = QStringLiteral("ПЕТРОВНА");
    return f;
}

// Two values are chosen for their edge cases: region 5 has to be printed as 05, and a punkt equal
// to the town must not be printed a second time.
GniCard person() {
    GniCard c;
    c.kodRegion = QStringLiteral("5");
    c.town = QStringLiteral("ЛЮБЕРЦЫ Г");
    c.punkt = QStringLiteral("ЛЮБЕРЦЫ Г");
    c.facePi = 140000;
    c.datBorn = QDate(1970, 3, 5);
    return c;
}

FormValues vars(const GniCard& c, const GniFigures& f) {
    return Ndfl2Vars(firma(), c, f, QStringLiteral("2004"), 3, QDate(2005, 2, 10));
}

// A resident hired in May with 10000 a month.
GniFigures hiredInMay() {
    GniFigures f;
    f.first = 5;
    TRecDoxKod salary = income(QStringLiteral("2000"), "", 5, 10000);
    // One line collects all the months from May, so the form shows a single code 2000. May is
    // written again with the sum it already has.
    for (int m = 5; m <= 12; ++m) {
        salary.Summa[m - 1] = rub(10000);
        f.monthly[m - 1] = rub(10000);
    }
    f.lines = {salary, income(QStringLiteral("103"), "", 5, 400, {}, 0, false)};
    f.basic = true;
    // Eight months of 10000 give 80000, less the deduction of 400 gives 79600, and 13 % of that is
    // 10348.
    f.rec.Doxod = rub(80000);
    f.rec.DoxObl = rub(79600);
    f.rec.DoxIs = rub(10348);
    f.rec.DoxYd = rub(10348);
    return f;
}

}  // namespace

TEST(Ndfl2Vars, RequisitesPersonAndAddress) {
    const FormValues v = vars(person(), hiredInMay());
    // Citizenship is given as 643 although the person has no state set, while the state in the
    // address stays empty.
    const QMap<QString, QString> expected{{"FirmaINN", "7707083893"},
                                          {"God", "2004"},
                                          {"NomSprav", "3"},
                                          {"DateSost", "10.02.2005"},
                                          {"FIOBux", "ИВАНОВА М. П."},
                                          {"SpisRezid", "1"},
                                          {"SpisDat_Born", "05.03.1970"},
                                          {"SpisGrajd", "643"},
                                          {"SpisState", ""},
                                          {"SpisReg", "05"},
                                          {"SpisIndex", "140000"},
                                          {"SpisTown", "ЛЮБЕРЦЫ Г"},
                                          {"SpisPunkt", ""},
                                          {"NalYdVozvr", ""}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(v.vars.value(it.key()), it.value()) << it.key().toStdString();
}

TEST(Ndfl2Vars, ResidentHiredInMay) {
    const FormValues v = vars(person(), hiredInMay());
    EXPECT_TRUE(v.messages.isEmpty());
    // Months before hiring print as 0.00 on this form, whereas the 1-NDFL card leaves them blank.
    for (const char* month : {"Dox01", "Dox02", "Dox03", "Dox04"})
        EXPECT_EQ(v.vars.value(month), QStringLiteral("0.00")) << month;
    EXPECT_EQ(v.vars.value("Dox05"), QStringLiteral("10000.00"));
    EXPECT_EQ(v.vars.value("Dox12"), QStringLiteral("10000.00"));
    // A dash fills the deduction cells of an income line in use that has no deduction; the cells
    // of an unused line are empty. With basic income only, AllIs and AllYd repeat its tax.
    const QMap<QString, QString> expected{
        {"KodDox1", "2000"},    {"SumDox1", "80000.00"}, {"KodVich1", "-"},  {"SumVich1", "-"},
        {"KodDox2", ""},        {"Kod1", "103"},         {"Sum1", "400.00"}, {"Kod2", ""},
        {"DoxSum", "80000.00"}, {"DoxObl", "79600.00"},  {"DoxIs", "10348"}, {"DoxYd", "10348"},
        {"NadSum", ""},         {"PriSum", ""},          {"AllIs", "10348"}, {"AllYd", "10348"},
        {"DolgMan", ""},        {"DolgOrg", ""},         {"Gni", ""},        {"NalZachOldGod", ""}};
    // value() gives an empty string for an unknown name too, so an empty entry means that nothing
    // is printed there, whether or not the variable is set.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(v.vars.value(it.key()), it.value()) << it.key().toStdString();
}

TEST(Ndfl2Vars, NonResidentWithBasicAndDividendIncomes) {
    GniCard c = person();
    c.rezident = false;
    GniFigures f;
    // The dividend takes the second line of the basic table in spite of its group, and the
    // deduction 103 must not be printed for a non-resident. 8000 + 1000 = 9000, and 30 % of it is
    // 2700.
    f.lines = {income(QStringLiteral("2000"), "", 2, 8000),
               income(QStringLiteral("1010"), "2", 3, 1000),
               income(QStringLiteral("103"), "", 2, 400, {}, 0, false)};
    f.basic = f.group2 = true;
    f.rec.Doxod = rub(9000);
    f.rec.DoxObl = rub(9000);
    f.rec.DoxIs = rub(2700);
    f.rec.DoxYd = rub(2700);
    const FormValues v = vars(c, f);
    EXPECT_EQ(v.vars.value("SpisRezid"), QStringLiteral("2"));
    EXPECT_EQ(v.vars.value("KodDox1"), QStringLiteral("2000"));
    EXPECT_EQ(v.vars.value("KodDox2"), QStringLiteral("1010"));
    EXPECT_EQ(v.vars.value("SumDox2"), QStringLiteral("1000.00"));
    EXPECT_EQ(v.vars.value("DoxSum"), QStringLiteral("9000.00"));
    for (const char* empty : {"Dox01", "NadSum", "NadIs", "Kod1", "KodDoxPr1", "KodDoxIm1"})
        EXPECT_EQ(v.vars.value(empty), QString()) << empty;
}

TEST(Ndfl2Vars, SevenTaxableCodesGiveOneMessageAndSixLines) {
    GniFigures f;
    // The codes run from 2000 to 2060 and their sums from 100 to 106. Only the second, 2010, has a
    // deduction, which shows that the deduction stays beside its own income.
    for (int n = 0; n < 7; ++n)
        f.lines.push_back(income(QString::number(2000 + n * 10), "", 1, 100 + n,
                                 n == 1 ? QStringLiteral("501") : QString(), n == 1 ? 50 : 0));
    f.basic = true;
    const FormValues v = vars(person(), f);
    // The form has six lines, so code 2060 finds no place. The whole list is compared, which also
    // rules out a second message.
    EXPECT_EQ(v.messages, QStringList{"Все записи о доходе не входят в строки бланка"});
    EXPECT_EQ(v.vars.value("KodDox6"), QStringLiteral("2050"));
    EXPECT_FALSE(v.vars.contains("KodDox7"));
    EXPECT_EQ(v.vars.value("KodVich2"), QStringLiteral("501"));
    EXPECT_EQ(v.vars.value("SumVich2"), QStringLiteral("50.00"));
}

TEST(Ndfl2Vars, IncomesAtThirtyFivePercentAndPropertySales) {
    GniFigures f = hiredInMay();
    // The deduction equals the income, 3000 - 3000 = 0, so the taxable sum has to be printed as
    // 0.00 and not left blank.
    f.lines.push_back(income(QStringLiteral("2610"), "3", 6, 3000, QStringLiteral("601"), 3000));
    // Four sales, codes 1220 to 1223, meet three lines on the form, so 1222 is the last one
    // printed.
    for (int n = 0; n < 4; ++n)
        f.lines.push_back(income(QString::number(1220 + n), "4", 7, 1000 * (n + 1)));
    f.group3 = f.group4 = true;
    f.rec.Vigod = rub(3000);  // covered whole by its deduction
    const FormValues v = vars(person(), f);
    EXPECT_EQ(v.vars.value("KodDoxPr1"), QStringLiteral("2610"));
    EXPECT_EQ(v.vars.value("KodVichPr1"), QStringLiteral("601"));
    EXPECT_EQ(v.vars.value("SumVichPr1"), QStringLiteral("3000.00"));
    EXPECT_EQ(v.vars.value("PriSum"), QStringLiteral("3000.00"));
    EXPECT_EQ(v.vars.value("PriObl"), QStringLiteral("0.00"));
    EXPECT_EQ(v.vars.value("PriYd"), QStringLiteral("0"));
    EXPECT_EQ(v.vars.value("PriIs"), QString());
    EXPECT_EQ(v.vars.value("KodDoxIm3"), QStringLiteral("1222"));
    EXPECT_FALSE(v.vars.contains("KodDoxIm4"));
    EXPECT_TRUE(v.messages.isEmpty());  // the fourth sale is left out without a word
}

TEST(Ndfl2Vars, SettlementOfTheTax) {
    struct Case {
        const char* name;
        int carry, computed, withheld;
        bool vzisk;
        QString zach, dolgMan, dolgOrg, gni;
    } cases[] = {
        {"over-withheld, VZISK on", 0, 3500, 3800, true, "", "", "300", ""},
        {"equal", 0, 3500, 3500, false, "", "", "", ""},
        {"shortfall, VZISK off", 0, 3800, 3500, false, "", "300", "", ""},
        {"shortfall, VZISK on", 0, 3800, 3500, true, "", "", "", "300"},
        {"carry-over 500, shortfall 300", 500, 3800, 3500, false, "300", "", "200", ""},
    };
    // Tax withheld beyond the computed sum goes to DolgOrg: 3800 - 3500 = 300, even with VZISK on,
    // which matters only for a shortfall. The income-statement file writes no line in that case.
    // With a carry-over of 500 and a shortfall of 300, 300 is set off in NalZachOldGod and the
    // other 200 stays in DolgOrg.
    for (const Case& c : cases) {
        GniCard p = person();
        p.vziskGni = c.vzisk;
        // Only the tax sums and the carry-over are set; the settlement does not need income lines
        // or section flags.
        GniFigures f;
        f.carryOver = c.carry;
        f.rec.DoxIs = rub(c.computed);
        f.rec.DoxYd = rub(c.withheld);
        const FormValues v = vars(p, f);
        EXPECT_EQ(v.vars.value("NalZachOldGod"), c.zach) << c.name;
        EXPECT_EQ(v.vars.value("DolgMan"), c.dolgMan) << c.name;
        EXPECT_EQ(v.vars.value("DolgOrg"), c.dolgOrg) << c.name;
        EXPECT_EQ(v.vars.value("Gni"), c.gni) << c.name;
    }
}
