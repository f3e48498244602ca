/*
 * Checks the texts that table components compute for display fields, which are not stored in the
 * row but made from it. Some come from the row itself, such as a shortened code or an amount;
 * others come from its record number or from a name looked up in a reference book. The fixture
 * fills and opens the books first, because a lookup reads the open book. Each test then adds rows
 * to a component's table and asks displayText() for the current row. The last test calls the
 * lookup directly, with and without an index.
 */
#include "WorkFolder.h"

#include "Rows.h"
#include "core/SpisDModule.h"

#include <gtest/gtest.h>

namespace melta {
namespace {

using test::number;
using test::text;
using xbase::Table;

// Gives each test a work folder with all tables created and five reference books filled and open.
// The other components stay closed until a test opens them.
class DisplayFields : public testing::Test {
protected:
    void SetUp() override {
        folder.createAllTables();
        fill(module.ApTVidDox, {{{"KOD", text("2000")}, {"NAME", text("Оплата труда")}},
                                {{"KOD", text("1010")}, {"NAME", text("Дивиденды")}}});
        fill(module.ApTVidSkid, {{{"KOD", text("501")}, {"NAME", text("Подарки")}}});
        fill(module.ApTVidVich, {{{"KOD", text("103")}, {"NAME", text("На ребенка")}}});
        fill(
            module.ApTVid_Vpl,
            {{{"KOD", text("1НАТ")}, {"NAME", text("Натуральная оплата")}, {"NAME_2", text("НАТ")}},
             {{"KOD", text("ПОГР")}, {"NAME", text("Пограничники")}, {"NAME_2", text("ПОГ")}}});
        fill(module.ApTSprYder, {{{"KOD_YDER", text("2")}, {"NAME", text("Алименты")}}});
        for (TableComponent* book : {&module.ApTVidDox, &module.ApTVidSkid, &module.ApTVidVich,
                                     &module.ApTVid_Vpl, &module.ApTSprYder}) {
            book->open();
        }
    }

    // Writes through a Table of its own, so it can run before the component is opened. That Table
    // is destroyed on return, ahead of the open() calls in SetUp.
    static void fill(TableComponent& component, const QList<test::FieldValues>& rows) {
        Table t;
        t.open(component.realPath());
        for (const test::FieldValues& row : rows) {
            test::addRow(t, row);
        }
    }

    // The folder must stay declared before the module: members are built in this order and
    // destroyed in reverse, so the module finds its directory ready and goes away before it.
    test::WorkFolder folder;
    TSpisDModule module;
};

TEST_F(DisplayFields, ComputedFromTheRow) {
    struct Case {
        QString kodEsnSk;
        double sumSkid;
        QString kodEsnSk3;
        QString sumSkidNdfl;
    };
    // The short code is the first three characters in small letters, taken after one leading digit
    // 1..9: "1НАТ" gives "нат", while "0ABC" keeps its zero and gives "0ab". The amount is written
    // with two decimals, and zero is left blank.
    const Case cases[] = {
        {"1НАТ", 0, "нат", ""},  // a leading digit 1..9 is skipped
        {"ПОГР", 12.5, "пог", "12.50"},
        {"0ABC", 1234567.891, "0ab", "1234567.89"},
        {"", -3, "", "-3.00"},
    };
    module.ApTDoxGr.open();
    Table& t = module.ApTDoxGr.table();
    for (const Case& c : cases) {
        test::addRow(t, {{"KOD_ESN_SK", text(c.kodEsnSk)}, {"SUM_SKID", number(c.sumSkid)}});
        EXPECT_EQ(module.ApTDoxGr.displayText("KodEsnSk3").trimmed(), c.kodEsnSk3)
            << c.kodEsnSk.toStdString();
        EXPECT_EQ(module.ApTDoxGr.displayText("SumSkidNDFL"), c.sumSkidNdfl);
    }
    // The book has no index here, so the first row is the first one added, 2000, and not the
    // lowest code.
    module.ApTVidDox.table().first();
    EXPECT_EQ(module.ApTVidDox.displayText("KodAndName"), "2000 Оплата труда");
    // Display field names are matched without regard to case.
    EXPECT_EQ(module.ApTVidSkid.displayText("KODANDNAME"), "501 Подарки");
}

TEST_F(DisplayFields, MonthOfTheOrganisationRow) {
    Table t;
    t.open(module.ApTFirMes.realPath());
    // One row more than there are months. The month name follows the record number, so record 1 is
    // January and record 13 has no name.
    for (int i = 0; i < 13; ++i) {
        test::addRow(t, {{"TARIF", test::flag(i == 0)}});
    }
    t.close();
    module.ApTFirMes.open();
    Table& firmes = module.ApTFirMes.table();
    firmes.first();
    EXPECT_EQ(module.ApTFirMes.displayText("Mes"), "январь");
    EXPECT_EQ(module.ApTFirMes.displayText("TarifTxt"), "регрессивный");
    firmes.goTo(13);
    EXPECT_EQ(module.ApTFirMes.displayText("Mes"), "");
    EXPECT_EQ(module.ApTFirMes.displayText("TarifTxt"), "Максимальный");
}

TEST_F(DisplayFields, LookedUpInTheBooks) {
    module.ApTDoxGr.open();
    Table& gr = module.ApTDoxGr.table();
    // Three codes in one row lead to three different books; the last of them returns the book's
    // NAME_2 instead of its NAME.
    test::addRow(gr,
                 {{"KOD", text("1010")}, {"KOD_SKID", text("501")}, {"KOD_ESN_SK", text("ПОГР")}});
    module.ApTVidDox.table().last();
    const std::uint32_t bookRow = module.ApTVidDox.table().recNo();
    EXPECT_EQ(module.ApTDoxGr.displayText("NameDox"), "Дивиденды");
    EXPECT_EQ(module.ApTDoxGr.displayText("NameSkid"), "Подарки");
    EXPECT_EQ(module.ApTDoxGr.displayText("Name2SkESN"), "ПОГ");
    EXPECT_EQ(module.ApTVidDox.table().recNo(), bookRow);  // the book's cursor stays

    module.ApTVpl.open();
    // Nothing is added to ApTVpl here, yet its first row gives the names for codes ПОГР and 1010,
    // which were added through ApTDoxGr above.
    module.ApTVpl.table().first();
    EXPECT_EQ(module.ApTVpl.displayText("NameVpl"), "Пограничники");
    EXPECT_EQ(module.ApTVpl.displayText("NameDox"), "Дивиденды");

    module.ApTVich.open();
    test::addRow(module.ApTVich.table(), {{"KOD", text("103")}});
    EXPECT_EQ(module.ApTVich.displayText("NameSprav"), "На ребенка");
    // A code that the book does not hold gives an empty text, not an error.
    test::addRow(module.ApTVich.table(), {{"KOD", text("999")}});
    EXPECT_EQ(module.ApTVich.displayText("NameSprav"), "");

    module.ApTYdGr.open();
    test::addRow(module.ApTYdGr.table(), {{"KOD_YDER", text("2")}});
    EXPECT_EQ(module.ApTYdGr.displayText("Prim"), "Алименты");
    // A closed book gives an empty text too, even for a code found a moment ago.
    module.ApTSprYder.close();
    EXPECT_EQ(module.ApTYdGr.displayText("Prim"), "");
}

// A code that is the beginning of another one finds nothing, whether the book is searched
// through its index or row by row.
TEST_F(DisplayFields, LookupMatchesTheWholeCode) {
    {
        Table t;
        t.open(module.ApTVidDox.realPath());
        t.createIndex(folder.path("tabl\\vid_dox.ntx"), "KOD");
    }
    // The pass without an index must come first, because the second one attaches the index to the
    // book and leaves it there.
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "row by row");
        if (indexed) {
            module.OpenTableNtx(module.ApTVidDox, "tabl\\vid_dox.ntx");
            // If the index were not attached, the second pass would repeat the search row by row
            // and prove nothing.
            ASSERT_EQ(module.ApTVidDox.table().indexCount(), 1);
        }
        EXPECT_EQ(module.ApTVidDox.lookupText("KOD", "1010", "NAME"), "Дивиденды");
        EXPECT_EQ(module.ApTVidDox.lookupText("KOD", "10", "NAME"), "");
        // Blanks after the code do not matter, but "20001" does not match 2000. The quotes show
        // that such characters in a code simply find nothing.
        EXPECT_EQ(module.ApTVidDox.lookupText("KOD", "2000  ", "NAME"), "Оплата труда");
        EXPECT_EQ(module.ApTVidDox.lookupText("KOD", "20001", "NAME"), "");
        EXPECT_EQ(module.ApTVidDox.lookupText("KOD", "\"'", "NAME"), "");
    }
}

}  // namespace
}  // namespace melta
