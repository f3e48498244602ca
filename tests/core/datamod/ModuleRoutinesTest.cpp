/*
 * Checks the data module's own routines and the ways it opens tables: bringing the organisation's
 * table to twelve rows, the first filling of a book, opening with given index files, and the
 * groups opened for one task. Rows are written through separate Table objects before a component
 * opens the file, so what the component shows comes from its own opening. The later tests cover
 * seeking by person and month, read-only access to another year's cards, and a view whose index is
 * rebuilt when it is opened.
 */
#include "WorkFolder.h"

#include "Rows.h"
#include "core/SpisDModule.h"

#include <gtest/gtest.h>

namespace melta {
namespace {

using test::flag;
using test::number;
using test::text;
using xbase::Table;

// All tables exist and are empty at the start of a test. The folder is declared before the module,
// so it is there for the module's creation and outlives it.
class ModuleRoutines : public testing::Test {
protected:
    void SetUp() override { folder.createAllTables(); }

    // NACH holds the row's number from 1 up, which shows later which rows were kept. TARIF is true
    // in these rows, so that rows added with defaults can be told from them.
    void fillFirMes(int rows) {
        Table t;
        t.open(module.ApTFirMes.realPath());
        for (int i = 1; i <= rows; ++i) {
            test::addRow(t, {{"NACH", number(i)}, {"TARIF", flag(true)}});
        }
    }

    test::WorkFolder folder;
    TSpisDModule module;
};

TEST_F(ModuleRoutines, FirMes12DropsTheFirstRowsOfFifteen) {
    fillFirMes(15);
    module.FirMes12();
    // The routine leaves the table open, so it is read here without another open().
    Table& t = module.ApTFirMes.table();
    EXPECT_EQ(t.recordCount(), 12u);  // packed
    // Three of the fifteen rows are too many, and they go from the front: rows 1 to 3 are gone and
    // 4 to 15 remain.
    EXPECT_EQ(test::column(t, "NACH"),
              (QStringList{"4.00", "5.00", "6.00", "7.00", "8.00", "9.00", "10.00", "11.00",
                           "12.00", "13.00", "14.00", "15.00"}));
    t.first();
    EXPECT_EQ(t.recNo(), 1u);
}

TEST_F(ModuleRoutines, FirMes12AddsDefaultRowsToNine) {
    fillFirMes(9);
    module.FirMes12();
    Table& t = module.ApTFirMes.table();
    EXPECT_EQ(t.recordCount(), 12u);
    // The nine old rows keep their "T", and the three added at the end have the default "F".
    EXPECT_EQ(test::column(t, "TARIF"),
              (QStringList{"T", "T", "T", "T", "T", "T", "T", "T", "T", "F", "F", "F"}));
    // Record 11 is the second added row. Its month, November, follows from the record number, so
    // the added rows need no month of their own.
    t.goTo(11);
    EXPECT_EQ(t.asString(u"NACH").trimmed(), "0.00");
    EXPECT_FALSE(t.asBool(u"OTCH_PF"));
    EXPECT_EQ(module.ApTFirMes.displayText("TarifTxt"), "Максимальный");
    EXPECT_EQ(module.ApTFirMes.displayText("Mes"), "ноябрь");
}

TEST_F(ModuleRoutines, FirstKitFillsOnlyAnEmptyBook) {
    module.ApTSprYder.open();
    module.ApTSprYderFirstKit();
    // The reference stays usable while the component is closed and opened again; the checks
    // further down go through it.
    Table& t = module.ApTSprYder.table();
    EXPECT_EQ(test::column(t, "NAME"), (QStringList{"Аванс", "Алименты", "Прочие удержания"}));
    EXPECT_EQ(test::column(t, "KOD_YDER"), (QStringList{"1", "2", "3"}));

    module.ApTSprYder.close();
    // Made anew, the book is empty again and gets one row of its own, which must keep the first
    // kit from being added.
    folder.createTable("tabl\\SPR_YDER.DBF");
    module.ApTSprYder.open();
    test::addRow(t, {{"KOD_YDER", text("7")}, {"NAME", text("Профсоюз")}});
    module.ApTSprYderFirstKit();
    EXPECT_EQ(test::column(t, "NAME"), (QStringList{"Профсоюз"}));
}

TEST_F(ModuleRoutines, OpenTableNtxAttachesWhatExistsAndOpensReadOnly) {
    {
        Table t;
        t.open(module.ApTVidVich.realPath());
        test::addRow(t, {{"KOD", text("620")}, {"NAME", text("Прочие")}});
        test::addRow(t, {{"KOD", text("501")}, {"NAME", text("Подарки")}});
        // The index is made ahead, because the call below attaches files that exist and does not
        // build them.
        t.createIndex(folder.path("tabl\\vid_vich.ntx"), "KOD");
    }
    // The second file does not exist. It is passed over without an error, so just one index is
    // counted.
    module.OpenTableNtx(module.ApTVidVich, "tabl\\vid_vich.ntx", "tabl\\missing.ntx");
    Table& t = module.ApTVidVich.table();
    EXPECT_EQ(t.mode(), xbase::OpenMode::ReadOnly);
    EXPECT_EQ(t.indexCount(), 1);
    // 620 was added first, so this order comes from the attached index.
    EXPECT_EQ(test::column(t, "KOD"), (QStringList{"501", "620"}));
    EXPECT_THROW(t.edit(), xbase::XbaseError);
    // The files stay the book's indexes for the next open.
    module.ApTVidVich.close();
    module.ApTVidVich.open();
    EXPECT_EQ(t.indexCount(), 1);
}

TEST_F(ModuleRoutines, EsnAndPfPairsOpenAndClose) {
    // One call opens three tables: the two for the calculation and the ApTVid_Vpl book. The
    // closing call has to close all three.
    module.OpenBaseForESN();
    EXPECT_TRUE(module.ApTMesESN.active());
    EXPECT_TRUE(module.ApTVpl.active());
    EXPECT_TRUE(module.ApTVid_Vpl.active());
    module.CloseBaseForESN();
    EXPECT_FALSE(module.ApTMesESN.active() || module.ApTVpl.active() || module.ApTVid_Vpl.active());
    module.OpenBaseForPF();
    EXPECT_TRUE(module.ApTStaj.active());
    module.CloseBaseForPF();
    EXPECT_FALSE(module.ApTStaj.active());
}

// The reception of a month finds a person's rows by the person key and the month, and soft
// seeks land on the next key.
TEST_F(ModuleRoutines, PersonMonthScopeAndSoftSeek) {
    module.ApTDoxod.open();
    Table& t = module.ApTDoxod.table();
    // Builds the key at the widths of the index: 20 for the surname, 37 blanks for name and
    // patronymic, 8 for TAB_N and 2 for the month, 67 characters in all. The index key goes on
    // after the month, so this is the beginning of a key. A wrong width would shift the month and
    // find nothing.
    const auto key = [](const QString& surname, int month) {
        return surname.leftJustified(20) + QString(17 + 20, ' ') + QString(8, ' ') +
               QString::number(month).rightJustified(2);
    };
    for (int month : {3, 1, 12, 3}) {
        test::addRow(t, {{"SURNAME", text("Иванов")}, {"MES", number(month)}});
    }
    test::addRow(t, {{"SURNAME", text("Борисов")}, {"MES", number(3)}});
    // With the same text at both ends the scope holds the rows whose key begins with it, here both
    // rows of month 3.
    t.setScope(key("Иванов", 3), key("Иванов", 3));
    EXPECT_EQ(test::column(t, "MES"), (QStringList{"3", "3"}));
    // Month 2 lies outside the scope, so the scope is removed before the seeks.
    t.clearScope();
    EXPECT_FALSE(t.seek(key("Иванов", 2)));
    // Ivanov's months are 1, 3, 3 and 12, so the soft seek for 2 stops at the first row with 3.
    t.seek(key("Иванов", 2), true);
    ASSERT_FALSE(t.eof());
    EXPECT_EQ(t.asInteger(u"MES"), 3);
    // The soft seek may land on another person: nobody is called Абрамов, and Борисов is next. A
    // caller has to compare the row it gets.
    t.seek(key("Абрамов", 1), true);
    EXPECT_EQ(t.asString(u"SURNAME"), "Борисов");
    // No key follows Яшин, so even a soft seek fails and leaves the table at its end.
    EXPECT_FALSE(t.seek(key("Яшин", 1), true));
    EXPECT_TRUE(t.eof());
}

// Another year's cards are read, never written: an existing index is used, a missing one is
// not built in that year's folder.
TEST_F(ModuleRoutines, OldYearCardsOpenReadOnly) {
    folder.createTable("work\\YEAR2003\\SPIS.DBF");
    {
        Table t;
        t.open(folder.path("work\\YEAR2003\\SPIS.DBF"));
        test::addRow(t, {{"SURNAME", text("Яковлев")}});
        test::addRow(t, {{"SURNAME", text("Агеев")}});
    }
    // The folder is set while the component is closed, so that open() takes the other year's file.
    module.ApTOldSpis.setFolder("work\\YEAR2003\\");
    module.ApTOldSpis.open();
    EXPECT_EQ(module.ApTOldSpis.table().indexCount(), 0);
    EXPECT_FALSE(folder.exists("work\\YEAR2003\\spis_fio.ntx"));
    EXPECT_THROW(module.ApTOldSpis.table().append(), xbase::XbaseError);
    module.ApTOldSpis.close();

    {
        Table t;
        t.open(folder.path("work\\YEAR2003\\SPIS.DBF"));
        // Made by a separate Table, since the component does not build it. The next open finds the
        // file and walks by it.
        t.createIndex(folder.path("work\\YEAR2003\\spis_fio.ntx"), "SURNAME+NAME+PATRON+TAB_N");
    }
    module.ApTOldSpis.open();
    EXPECT_EQ(test::column(module.ApTOldSpis.table(), "SURNAME"),
              (QStringList{"Агеев", "Яковлев"}));
}

// The reception view's index is made in the year folder wherever its table lies.
TEST_F(ModuleRoutines, ReceptionViewIndexIsBuiltAtEveryOpen) {
    folder.createTable("JAN\\FDOX____.DBF", "FDOX____.DBF");
    {
        Table t;
        t.open(folder.path("JAN\\FDOX____.DBF"));
        test::addRow(t, {{"SURNAME", text("Петров")}});
        test::addRow(t, {{"SURNAME", text("Андреев")}});
    }
    // Both parts of the path are set before opening: the table lies in JAN, while its index goes
    // to the year folder.
    module.ApTPostDox.setFolder("JAN\\");
    module.ApTPostDox.setFileName("FDOX____.DBF");
    module.ApTPostDox.open();
    EXPECT_TRUE(folder.exists(folder.yearFolder() + "post_dox.ntx"));
    EXPECT_EQ(test::column(module.ApTPostDox.table(), "SURNAME"),
              (QStringList{"Андреев", "Петров"}));
    module.ApTPostDox.close();

    {
        Table t;
        t.open(folder.path("JAN\\FDOX____.DBF"));
        // The row is added while the view is closed, through a Table that attaches no index here.
        // It appears in its place below because open() builds the index again instead of using the
        // old file.
        test::addRow(t, {{"SURNAME", text("Борисов")}});
    }
    module.ApTPostDox.open();
    EXPECT_EQ(test::column(module.ApTPostDox.table(), "SURNAME"),
              (QStringList{"Андреев", "Борисов", "Петров"}));
}

}  // namespace
}  // namespace melta
