// The monthly window's decisions without a screen: what shows for the flags and tabs, the
// tax panels, the regional row and the one-step copy of a month.
#include "core/forms/MesRules.h"
#include "core/forms/MonthCopy.h"
#include "platform/xbase/Table.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace melta;

namespace {
// Amounts in the tables are written as plain doubles; turning them into Money first keeps the
// comparisons below exact, with no tolerance.
Money rub(double r) {
    return Money::fromDouble(r);
}
}  // namespace

TEST(MesRules, VisibilityForFlagsAndTabs) {
    struct Case {
        const char* name;
        MesFlags flags;
        // Month 0 stands for the tab of the carried year, 1 to 12 for the months.
        int month;
        bool computedEdits, computedPanels, withheldEdits, withheldPanels, dublYd;
        bool vichGrid, vichStringGrid, esnEdits, esnPanels;
        bool menuVich, menuNalog, menuEsn, menuDox;
    };
    // After the month come thirteen expected values in the order of the fields above. On a month
    // tab, autoNdfl swaps the computed edits for panels, and sovp does the same for the withheld
    // ones and hides the dublYd button. autoEsn and autoVich work alike on their own pair, and
    // each automatic flag also hides its menu. sovp leaves the menus alone.
    const Case cases[] = {
        // sovp, autoNdfl, autoEsn, autoVich
        {"auto NDFL",
         {false, true, false, false},
         3,
         false,
         true,
         true,
         false,
         true,
         true,
         false,
         true,
         false,
         true,
         false,
         true,
         true},
        {"typed NDFL",
         {false, false, false, false},
         3,
         true,
         false,
         true,
         false,
         true,
         true,
         false,
         true,
         false,
         true,
         true,
         true,
         true},
        {"withheld equals computed",
         {true, false, false, false},
         3,
         true,
         false,
         false,
         true,
         false,
         true,
         false,
         true,
         false,
         true,
         true,
         true,
         true},
        {"auto ESN, auto deductions",
         {false, true, true, true},
         3,
         false,
         true,
         true,
         false,
         true,
         false,
         true,
         false,
         true,
         false,
         false,
         false,
         true},
        // The tab "Пред.": only the withheld edits remain, and only without SOVP_NDFL.
        {"carried, typed",
         {false, false, false, false},
         0,
         false,
         false,
         true,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false},
        {"carried, sovp",
         {true, false, false, false},
         0,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MesVisibility v = MesVisibilityFor(c.flags, c.month);
        EXPECT_EQ(v.computedEdits, c.computedEdits);
        EXPECT_EQ(v.computedPanels, c.computedPanels);
        EXPECT_EQ(v.withheldEdits, c.withheldEdits);
        // Enabled is expected to follow shown, so hidden withheld edits are disabled as well.
        EXPECT_EQ(v.withheldEditsEnabled, c.withheldEdits);
        EXPECT_EQ(v.withheldPanels, c.withheldPanels);
        EXPECT_EQ(v.dublYdButton, c.dublYd);
        EXPECT_EQ(v.vichGrid, c.vichGrid);
        EXPECT_EQ(v.vichStringGrid, c.vichStringGrid);
        EXPECT_EQ(v.esnEdits, c.esnEdits);
        EXPECT_EQ(v.esnPanels, c.esnPanels);
        EXPECT_EQ(v.menuVich, c.menuVich);
        EXPECT_EQ(v.menuNalog, c.menuNalog);
        EXPECT_EQ(v.menuEsn, c.menuEsn);
        EXPECT_EQ(v.menuDox, c.menuDox);
        // These three depend on the month alone, whatever the flags, so their values are worked
        // out here and not listed in the table.
        EXPECT_EQ(v.yearPanel, c.month > 0);
        EXPECT_EQ(v.incomeGrid, c.month > 0);
        EXPECT_EQ(v.payPanel, c.month > 0);
    }
}

TEST(MesRules, WorkPlaceLabel) {
    const QDate out(2004, 6, 15);
    // The order of the tests matters: month 0 wins over everything, then a month before first,
    // then one after last, and only then does lMain choose the text. Month 6 with last = 6 still
    // counts as worked, although the person leaves on the 15th. Red marks the months outside the
    // employment.
    const struct {
        int month, first, last;
        bool lMain;
        const char* text;
        bool red;
    } cases[] = {
        {0, 1, 12, true, "C предшествующего года", false},
        {2, 3, 12, true, "Предыдущее место работы", true},
        {7, 1, 6, true, "Уволен 15.06.2004", true},
        {6, 1, 6, true, "Основное место работы", false},
        {6, 1, 6, false, "НЕ основное место работы", false},
    };
    for (const auto& c : cases) {
        const LabelLMainText l = LabelLMainFor(c.month, c.first, c.last, out, c.lMain);
        EXPECT_EQ(l.text, QString::fromUtf8(c.text)) << c.month;
        EXPECT_EQ(l.red, c.red) << c.month;
    }
    // The first letter of the carried-year caption is the Latin C.
    EXPECT_EQ(LabelLMainFor(0, 1, 12, out, true).text.at(0), QLatin1Char('C'));
}

// A year of 3 900 computed and 3 000 withheld, of which March holds 1 300 computed and
// 1 000 withheld; the user typed 1 200 computed and 1 100 withheld for March.
TEST(MesRules, TaxPanelsAfterATypedMonthTax) {
    // The braces zero the record, so the taxes not set here take no part in the sums.
    TRecOneMesNDFL r{};
    r.DoxIs = rub(3900);
    r.DoxYd = rub(3000);
    r.DoxMesIs = rub(1300);
    r.DoxMesYd = rub(1000);
    TypedTaxes typed;
    // Each list holds three taxes; only the first has an amount, and it is the one checked below.
    typed.computed = {rub(1200), Money(), Money()};
    typed.withheld = {rub(1100), Money(), Money()};
    const Money accruals = rub(10000), withholdings = rub(500);

    const TaxPanels typedMode =
        DoubleNalog({false, false, false, false}, r, typed, accruals, withholdings);
    // The year's total has the stored month replaced by the typed one: 3900 - 1300 + 1200 = 3800
    // computed and 3000 - 1000 + 1100 = 3100 withheld.
    EXPECT_EQ(typedMode.yearComputed[0], rub(3800));
    EXPECT_EQ(typedMode.yearWithheld[0], rub(3100));
    // There is no separate withheld figure for the month in this mode, because the user types it.
    EXPECT_FALSE(typedMode.monthWithheld);
    EXPECT_EQ(typedMode.ndflWithheld, rub(1100));
    // Accruals less other withholdings less the typed tax: 10000 - 500 - 1100 = 8400.
    EXPECT_EQ(typedMode.inHand, rub(8400));

    const TaxPanels sovp =
        DoubleNalog({true, true, false, false}, r, typed, accruals, withholdings);
    // With automatic tax the typed 1200 is ignored and the record's year stands as it is. sovp
    // then makes the withheld year equal to the computed one, 3900 and not the stored 3000.
    EXPECT_EQ(sovp.yearComputed[0], rub(3900));
    EXPECT_EQ(sovp.yearWithheld[0], rub(3900));
    // ASSERT and not EXPECT, because the next line reads the optional value.
    ASSERT_TRUE(sovp.monthWithheld);
    EXPECT_EQ((*sovp.monthWithheld)[0], rub(1300));
    EXPECT_EQ(sovp.ndflWithheld, rub(1000));  // the record's withheld tax of the month

    // The flag chooses where the computed tax comes from: the record's 1300 when it is automatic,
    // the typed 1200 when it is not.
    EXPECT_EQ(WithheldFromComputed(true, r, typed)[0], rub(1300));
    EXPECT_EQ(WithheldFromComputed(false, r, typed)[0], rub(1200));
}

TEST(MesRules, RegionalRowIsExact) {
    // The amount is income * (rKoef - 1): 10000 at 1.2 gives 2000. A coefficient of 1.0 or 0.0 is
    // taken as 1.15, so it gives 1500 and not zero or a negative amount. For 3333.33 the product
    // 3333.33 * 0.15 = 499.9995 is expected with all four decimals, not rounded to 500.00.
    const struct {
        double income, rKoef, amount;
    } cases[] = {
        {10000, 1.15, 1500.00}, {10000, 1.0, 1500.00},     {10000, 0.0, 1500.00},
        {10000, 1.2, 2000.00},  {3333.33, 1.15, 499.9995}, {10000, 1.7, 7000.00},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegionalAmount(rub(c.income), rub(c.rKoef)), rub(c.amount))
            << c.income << " " << c.rKoef;
    }
}

TEST(MesRules, DeductionCopyAsksFromTheLimitOn) {
    // The limit itself already asks; one hundredth less does not.
    EXPECT_FALSE(VichCopyNeedsConfirmation(rub(19999.99), 20000));
    EXPECT_TRUE(VichCopyNeedsConfirmation(rub(20000), 20000));
    EXPECT_TRUE(VichCopyNeedsConfirmation(rub(20000.01), 20000));
}

namespace {

// Two tables of the same fields but for the width of SUMMA: the target's cannot take a
// large amount, so the copy of such a row fails half way.
struct CopyTables {
    CopyTables() {
        const QList<xbase::FieldInfo> wide = {
            {"DATA", 'D', 8, 0}, {"KOD", 'C', 4, 0}, {"MES", 'N', 2, 0}, {"SUMMA", 'N', 16, 2}};
        QList<xbase::FieldInfo> narrow = wide;
        // Eight characters with two decimals leave five digits before the point, so 1000.00 fits
        // and 9999999999.00, with its 13 characters, does not. The source's 16 take both.
        narrow[3].length = 8;
        xbase::Table::create(dir.filePath("SRC.DBF"), wide);
        xbase::Table::create(dir.filePath("DST.DBF"), narrow);
        source.open(dir.filePath("SRC.DBF"));
        target.open(dir.filePath("DST.DBF"));
    }
    void add(xbase::Table& t, const QString& kod, int mes, double summa) {
        t.append();
        // The date is set in each source row, so an empty one in a copied row shows that the field
        // was left out.
        t.setDate(u"DATA", QDate(2004, 1, 31));
        t.setString(u"KOD", kod);
        t.setInteger(u"MES", mes);
        t.setMoney(u"SUMMA", rub(summa));
        t.post();
    }
    // Declared before the tables and so destroyed after them: the files are closed by the time the
    // folder is removed.
    QTemporaryDir dir;
    xbase::Table source, target;
};

}  // namespace

TEST(MonthCopy, CopiesEveryFieldButTheFirstIntoTheMonth) {
    CopyTables f;
    f.add(f.source, "2000", 1, 1000);
    f.add(f.source, "2010", 1, 250.5);
    // The month already has a row. It must stay, so the copy adds to the month instead of
    // replacing it: 1 + 2 = 3 rows.
    f.add(f.target, "2000", 2, 7);
    const MonthCopyResult r = CopyMonthRows(f.source, f.target, 2);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.copied, 2);
    ASSERT_EQ(f.target.liveCount(), 3u);
    f.target.goTo(2);
    EXPECT_EQ(f.target.asString(u"KOD"), "2000");
    // The source rows carry month 1; the copy takes the month passed to the call.
    EXPECT_EQ(f.target.asInteger(u"MES"), 2);
    EXPECT_EQ(f.target.asMoney(u"SUMMA"), rub(1000));
    // DATA is the first field, the one that is not copied.
    EXPECT_FALSE(f.target.asDate(u"DATA").isValid());
    f.target.goTo(3);
    EXPECT_EQ(f.target.asMoney(u"SUMMA"), rub(250.5));
}

TEST(MonthCopy, AFailureLeavesTheMonthAsItWas) {
    CopyTables f;
    f.add(f.source, "2000", 1, 1000);
    // The good row comes first on purpose: it has been added by the time this one fails, so the
    // copy has to take it back.
    f.add(f.source, "2010", 1, 9999999999.0);  // too wide for the target
    f.add(f.target, "2000", 2, 7);
    const MonthCopyResult r = CopyMonthRows(f.source, f.target, 2);
    ASSERT_TRUE(r.error);
    EXPECT_FALSE(r.error->isEmpty());
    // The count is 0 and not 1, because the row that did fit was undone too.
    EXPECT_EQ(r.copied, 0);
    EXPECT_EQ(f.target.liveCount(), 1u);
    f.target.first();
    EXPECT_EQ(f.target.asMoney(u"SUMMA"), rub(7));
}
