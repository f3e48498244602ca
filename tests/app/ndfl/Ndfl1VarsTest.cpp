// The 1-NDFL card's section 6 and page lists as tables, and its cells for sample persons.
#include "NdflWindow.h"

#include "app/ndfl/Ndfl1.h"
#include "core/SpisNdflSource.h"

using namespace melta;

namespace {

// Tests the 1-NDFL card at two levels. Ndfl1Razdel6Grid and Ndfl1PageList get small tables built
// in memory, while Ndfl1Vars works on persons of the sample folder through SpisNdflSource. In the
// second kind goTo() must select the card first, because the name fields and the VZISK_GNI flag
// are read from the current card. Rows added by addIncome() have to be stored before valuesOf() is
// called.
Money rub(int roubles) {
    return Money::fromInt(roubles);
}

class Ndfl1Card : public test::NdflWindow {
protected:
    // An income row of the person in DOXOD.DBF.
    void addIncome(const QString& surname, const QString& kod, int month, int sum) {
        goTo(surname);
        spis->ApTDoxod.open();
        xbase::Table& dox = spis->ApTDoxod.table();
        dox.append();
        // These fields tie the new row to the person, so they are copied from the card that goTo()
        // has just selected.
        for (const char16_t* field : {u"SURNAME", u"NAME", u"PATRON", u"TAB_N", u"SHOP", u"UNIC"})
            dox.setString(field, cards().asString(field));
        dox.setBool(u"YES_DOX", true);
        dox.setString(u"KOD", kod);
        dox.setMoney(u"SUMMA", rub(sum));
        dox.setInteger(u"MES", month);
        dox.setInteger(u"GOD", 2004);
        // Day 28 exists in each month, so any month from 1 to 12 gives a valid date.
        dox.setDate(u"DATA", QDate(2004, month, 28));
        dox.post();
    }
    Ndfl1Values valuesOf(const QString& surname) {
        goTo(surname);
        SpisNdflSource source(*spis);
        return Ndfl1Vars(source, sOtchGod, cards().asBool(u"VZISK_GNI"));
    }
};

}  // namespace

TEST(Ndfl1Razdel6, CarryOverAgainstTheShortfall) {
    struct Case {
        const char* name;
        int computed, withheld, carry;
        bool vzisk;
        std::array<int, 7> columns;  // row 2 (13 %)
    } cases[] = {
        {"carry-over 300, shortfall 500", 1500, 1000, 300, false, {1500, 1000, 0, 0, 300, 200, 0}},
        {"carry-over 500, shortfall 300", 1300, 1000, 500, false, {1300, 1000, 0, 300, 0, 0, 200}},
        {"shortfall passed for collection", 1300, 1000, 0, true, {1300, 1000, 300, 0, 0, 300, 0}},
        {"over-withheld", 1000, 1300, 0, true, {1000, 1300, 0, 0, 0, 0, 300}},
    };
    // A carry-over of 300 against a shortfall of 500 leaves 200 in column 6, while 500 against 300
    // leaves 200 in column 7. When the shortfall is passed for collection, its 300 stands in both
    // column 3 and column 6.
    for (const Case& c : cases) {
        // The 60 in row 1 makes the total row differ from row 2; with zeros there, a total that
        // merely copied row 2 would go unnoticed.
        const std::array<Money, 4> computed{rub(60), rub(c.computed), Money(), Money()};
        const std::array<Money, 4> withheld{rub(60), rub(c.withheld), Money(), Money()};
        const std::array<Money, 4> carry{Money(), rub(c.carry), Money(), Money()};
        const Ndfl1Grid g = Ndfl1Razdel6Grid(computed, withheld, carry, c.vzisk);
        for (int col = 0; col < 7; ++col) {
            EXPECT_EQ(g.cells[col][1], rub(c.columns[col])) << c.name << " column " << col + 1;
            // Cells are addressed by column, then row, both from 0. Row 5 is the total: in the
            // first case 60 + 1500 = 1560 in column 1. Rows 3 and 4 are zero here and can be left
            // out of the sum.
            EXPECT_EQ(g.cells[col][4], g.cells[col][0] + g.cells[col][1]) << c.name;
        }
    }
}

TEST(Ndfl1PageList, RowsOfAGroupAndTheEmptyList) {
    TRecDoxKod sale;
    sale.Kod.assign(QStringLiteral("1220"));
    sale.Group.assign(QStringLiteral("4"));
    sale.YesDox = true;
    // Index 2 is March, and since the code takes cell 0 of the row, March lands in cell 3. Cell 13
    // holds the year's total.
    sale.Summa[2] = rub(1000);
    const std::vector<TRecDoxKod> lines{sale};
    const auto rows = Ndfl1PageList(lines, QStringLiteral("4"), true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0), QStringLiteral("1220"));
    EXPECT_EQ(rows[0].value(1), QStringLiteral(" "));
    EXPECT_EQ(rows[0].value(3), QStringLiteral("1000.00"));
    EXPECT_EQ(rows[0].value(13), QStringLiteral("1000.00"));
    // A group with no lines and a list switched off by the last argument must look alike: one row
    // with a point in the code cell and 13 spaces for twelve months and the total.
    for (const auto& empty : {Ndfl1PageList(lines, QStringLiteral("3"), true),
                              Ndfl1PageList(lines, QStringLiteral("4"), false)}) {
        ASSERT_EQ(empty.size(), 1u);
        EXPECT_EQ(empty[0].value(0), QStringLiteral("."));
        EXPECT_EQ(empty[0].size(), 14);
        EXPECT_EQ(empty[0].count(QStringLiteral(" ")), 13);
    }
}

TEST_F(Ndfl1Card, DeductionMarks) {
    struct Case {
        const char* surname;
        QString v400, v500, v3000, v300, v600, child;
    } cases[] = {
        {"ВАСИЛЬЕВ", " ", "V", " ", " ", " ", "0"},  // LGOT 3
        {"ФЕДОРОВ", "V", " ", " ", "V", " ", "3"},   // three children
        {"ОРЛОВА", "V", " ", " ", " ", "V", "2"},    // two children, a single parent
        {"СЕМЕНОВ", " ", " ", "V", " ", " ", "0"},   // LGOT 9
    };
    // A mark that does not apply is a space and not an empty string. A variable that was never set
    // reads as empty, so it fails here as well.
    for (const Case& c : cases) {
        const FormValues v = valuesOf(QString::fromUtf8(c.surname)).form;
        EXPECT_EQ(v.vars.value("vich400"), c.v400) << c.surname;
        EXPECT_EQ(v.vars.value("vich500"), c.v500) << c.surname;
        EXPECT_EQ(v.vars.value("vich3000"), c.v3000) << c.surname;
        EXPECT_EQ(v.vars.value("vich300"), c.v300) << c.surname;
        EXPECT_EQ(v.vars.value("vich600"), c.v600) << c.surname;
        EXPECT_EQ(v.vars.value("child"), c.child) << c.surname;
    }
}

TEST_F(Ndfl1Card, APersonHiredInAprilHasBlankMonthsBeforeIt) {
    const FormValues v = valuesOf(QStringLiteral("ВОЛКОВ")).form;
    // The name of a cell is the row's name followed by the month, as in MemoD1M4 for April, the
    // first month that may be filled.
    for (const char* row : {"MemoD1M", "MemoDSMM", "MemoOM", "MemoIM", "MemoYM"}) {
        for (int m = 1; m <= 3; ++m)
            EXPECT_EQ(v.memos.value(row + QString::number(m)), QStringLiteral(" ")) << row << m;
        EXPECT_NE(v.memos.value(row + QStringLiteral("4")), QStringLiteral(" ")) << row;
    }
    // The running rows total with December, the month rows with their sum.
    EXPECT_EQ(v.memos.value("MemoOM13"), v.memos.value("MemoOM12"));
    EXPECT_EQ(v.memos.value("MemoVZR_M13"), QStringLiteral(" "));
}

TEST_F(Ndfl1Card, ANonResidentFillsOnlyTheThirtyPercentRow) {
    const Ndfl1Values values = valuesOf(QStringLiteral("МЮЛЛЕР"));
    const FormValues& v = values.form;
    EXPECT_EQ(v.vars.value("SpisREZIDENT"), QStringLiteral("0"));
    // 13 is the total column, so the row must be blank in its total as well as in the twelve
    // months.
    for (int m = 1; m <= 13; ++m)
        EXPECT_EQ(v.memos.value(QStringLiteral("Memo341M%1").arg(m)), QStringLiteral(" "));
    EXPECT_NE(v.memos.value("Memo46C1R3"), QStringLiteral(" "));
    // Row 5 totals the rows above it; with rows 1, 2 and 4 blank it has to equal the 30 % row.
    EXPECT_EQ(v.memos.value("Memo46C1R3"), v.memos.value("Memo46C1R5"));
    for (int r : {1, 2, 4})
        EXPECT_EQ(v.memos.value(QStringLiteral("Memo46C1R%1").arg(r)), QStringLiteral(" "));
    EXPECT_EQ(values.list4.front().value(0), QStringLiteral("."));
}

TEST_F(Ndfl1Card, IncomeBeforeHiringAndMoreThanFiveCodes) {
    addIncome(QStringLiteral("ВОЛКОВ"), QStringLiteral("2000"), 2, 5000);
    const FormValues volkov = valuesOf(QStringLiteral("ВОЛКОВ")).form;
    // The person starts in April, so the February income of 5000 goes into the sum before hiring,
    // and the February cell stays blank.
    EXPECT_EQ(volkov.vars.value("PRED13"), QStringLiteral("5000.00"));
    EXPECT_EQ(volkov.memos.value("MemoD1M2"), QStringLiteral(" "));

    // Five new codes on top of the person's own incomes exceed the five rows of the page. The
    // surplus gets no sixth row and raises no message.
    for (const char* kod : {"2010", "2012", "2201", "2202", "2203"})
        addIncome(QStringLiteral("ИВАНОВ"), QString::fromLatin1(kod), 6, 1000);
    const FormValues ivanov = valuesOf(QStringLiteral("ИВАНОВ")).form;
    for (int n = 1; n <= 5; ++n)
        EXPECT_NE(ivanov.memos.value(QStringLiteral("MemoD%1").arg(n)), QStringLiteral(" ")) << n;
    EXPECT_FALSE(ivanov.memos.contains("MemoD6"));
    EXPECT_TRUE(ivanov.messages.isEmpty());
}
