/*
 * Checks the helpers that copy a record between tables by field name, and the display formats set
 * on table fields. The fixture keeps two tables of one structure open: a source with one filled
 * person and an empty target. A copy writes into the target's current record and normally leaves
 * it unposted, so the caller has to post it. The tests also cover a value that cannot be
 * converted, and fields whose types differ between the two tables.
 */
#include "WorkFolder.h"

#include "Rows.h"
#include "core/LibZETables.h"
#include "core/SpisDModule.h"

#include <gtest/gtest.h>

namespace melta {
namespace {

using test::date;
using test::flag;
using test::number;
using test::text;
using xbase::Table;

// The source stays on its one filled row, which is the record that the copies read. The target has
// the structure of SPIS.DBF but no rows, so a test decides whether to append or to change a row.
class TableHelpers : public testing::Test {
protected:
    void SetUp() override {
        folder.createAllTables();
        source.open(folder.path(folder.yearFolder() + "SPIS.DBF"));
        test::addRow(source, {{"SURNAME", text("Сидоров")},
                              {"NAME", text("Олег")},
                              {"TAB_N", text("12")},
                              {"UNIC", text("777")},
                              {"STREET", text("ЛЕНИНА УЛ")},
                              {"INN", text("770102030405")},
                              {"DAT_BORN", date(1960, 5, 4)},
                              {"FACE_PI", number(101000)},
                              {"KOD_STATE", number(276)},
                              {"CHILD", number(2)},
                              {"AUTOVICH", flag(false)},
                              {"MAN", flag(false)}});
        folder.createTable("work\\YEAR2004\\COPY.DBF", "SPIS.DBF");
        target.open(folder.path("work\\YEAR2004\\COPY.DBF"));
    }

    test::WorkFolder folder;
    Table source;
    Table target;
};

TEST_F(TableHelpers, CopyRecFieldsCopiesEveryCommonFieldAndLeavesTheEdit) {
    // The copy fills the current record and does not add one, so a new record is started first.
    target.append();
    CopyRecFields(source, target);
    // Still Insert: the copy does not post, and the caller may set more fields before it does.
    EXPECT_EQ(target.state(), Table::State::Insert);
    EXPECT_EQ(target.asString(u"SURNAME"), "Сидоров");
    EXPECT_EQ(target.asString(u"UNIC"), "777");
    EXPECT_EQ(target.asDate(u"DAT_BORN"), QDate(1960, 5, 4));
    EXPECT_EQ(target.asInteger(u"KOD_STATE"), 276);
    EXPECT_FALSE(target.asBool(u"AUTOVICH"));
    // Ends a pending edit or insert and does nothing in the Browse state, so it can be called
    // twice without adding a second row.
    PostIfEdit(target);
    EXPECT_EQ(target.state(), Table::State::Browse);
    PostIfEdit(target);  // nothing to post
    EXPECT_EQ(target.liveCount(), 1u);
}

TEST_F(TableHelpers, CopySpisNoAdresKeepsAddressNameAndIdentity) {
    // The old row differs from the source in the fields set here, so the result shows which side
    // each value came from.
    test::addRow(target, {{"SURNAME", text("Старый")},
                          {"STREET", text("МИРА ПР")},
                          {"UNIC", text("1")},
                          {"FACE_PI", number(5)},
                          {"KOD_STATE", number(643)},
                          {"AUTOVICH", flag(true)},
                          {"MAN", flag(true)}});
    CopySpisNoAdres(source, target);
    target.post();
    struct Case {
        const char16_t* field;
        QString expected;
    };
    // Surname, street, UNIC, FACE_PI, KOD_STATE and AUTOVICH keep the target's old values. NAME
    // and TAB_N stay empty although the source has both. INN, birth date, CHILD and MAN are taken
    // from the source.
    const Case cases[] = {
        {u"SURNAME", "Старый"},      {u"NAME", ""},      {u"TAB_N", ""},
        {u"STREET", "МИРА ПР"},      {u"UNIC", "1"},     {u"FACE_PI", "5"},
        {u"KOD_STATE", "643"},       {u"AUTOVICH", "T"}, {u"INN", "770102030405"},
        {u"DAT_BORN", "04.05.1960"}, {u"CHILD", "2"},    {u"MAN", "F"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(target.asString(c.field).trimmed(), c.expected)
            << QString::fromUtf16(c.field).toStdString();
    }
}

// A value the target field cannot take ends the copy: what was copied is posted.
TEST_F(TableHelpers, AFailedCopyPostsWhatWasCopied) {
    const QString path = folder.path("work\\ODD.DBF");
    // The field order matters: CHILD, which cannot take "x" as a number, stands between SURNAME
    // and NAME, so one field is copied before the failure and one is left after it.
    Table::create(path, {{"SURNAME", 'C', 20, 0}, {"CHILD", 'N', 2, 0}, {"NAME", 'C', 10, 0}});
    Table odd;
    odd.open(path);
    Table textual;
    const QString textPath = folder.path("work\\TXT.DBF");
    Table::create(textPath, {{"SURNAME", 'C', 20, 0}, {"CHILD", 'C', 2, 0}, {"NAME", 'C', 10, 0}});
    textual.open(textPath);
    test::addRow(textual, {{"SURNAME", text("Котов")}, {"CHILD", text("x")}, {"NAME", text("Ян")}});
    odd.append();
    // The error does not reach the caller. It shows in the state alone, which is Browse here
    // instead of the Insert that a complete copy leaves.
    CopyRecFields(textual, odd);
    EXPECT_EQ(odd.state(), Table::State::Browse);
    EXPECT_EQ(odd.liveCount(), 1u);
    EXPECT_EQ(odd.asString(u"SURNAME"), "Котов");
    // The fields after the failing one are not tried, so the posted row is incomplete.
    EXPECT_EQ(odd.asString(u"NAME"), "");
}

// Fields of one name but of different types: numbers, dates and flags become text, and text
// becomes a number or a date.
TEST_F(TableHelpers, CopyRecFieldsConvertsBetweenTypes) {
    const QString textPath = folder.path("work\\TXT.DBF");
    // The field names are those of the person table, but all four are text here. Fields that this
    // table lacks are left out of the copy.
    Table::create(textPath, {{"CHILD", 'C', 4, 0},
                             {"DAT_BORN", 'C', 10, 0},
                             {"MAN", 'C', 1, 0},
                             {"R_KOEF", 'C', 6, 0}});
    Table textual;
    textual.open(textPath);
    textual.append();
    CopyRecFields(source, textual);
    textual.post();
    EXPECT_EQ(textual.asString(u"CHILD"), "2");
    // The date is written as day, month and four-digit year, which fills the ten characters of the
    // field. The copy back below reads the same form.
    EXPECT_EQ(textual.asString(u"DAT_BORN"), "04.05.1960");
    EXPECT_EQ(textual.asString(u"MAN"), "F");

    textual.edit();
    // Values to be converted on the way back: "1.4" becomes the amount 1.40, and "Y" is read as
    // true although a flag is written out as "T" or "F".
    textual.setString(u"R_KOEF", "1.4");
    textual.setString(u"MAN", "Y");
    textual.post();
    target.append();
    CopyRecFields(textual, target);
    target.post();
    EXPECT_EQ(target.asInteger(u"CHILD"), 2);
    EXPECT_EQ(target.asDate(u"DAT_BORN"), QDate(1960, 5, 4));
    EXPECT_EQ(target.asMoney(u"R_KOEF"), Money::parse(u"1.40"));
    EXPECT_TRUE(target.asBool(u"MAN"));
}

TEST_F(TableHelpers, SetFieldFormatsOfAmountsAndDates) {
    TSpisDModule module;
    module.ApTFirMes.open();
    EXPECT_EQ(module.ApTFirMes.fieldFormat("NACH").displayFormat, "#0.00");
    // Field names are matched without regard to case.
    EXPECT_EQ(module.ApTFirMes.fieldFormat("nach").editFormat, "#0.00");
    // A field that was given no format returns an empty one instead of failing; TARIF is a flag,
    // not an amount.
    EXPECT_EQ(module.ApTFirMes.fieldFormat("TARIF").displayFormat, "");
    // The fixture still has SPIS.DBF open, so it is closed before the module opens the person
    // table.
    source.close();
    module.ApTableSpis.open();
    const FieldFormat born = module.ApTableSpis.fieldFormat("DAT_BORN");
    EXPECT_EQ(born.displayFormat, "dd/mm/yyyy");
    EXPECT_EQ(born.editMask, "!90/90/0000;1;_");
    EXPECT_EQ(module.ApTableSpis.fieldFormat("R_KOEF").displayFormat, "#0.00");
    EXPECT_EQ(module.ApTableSpis.fieldFormat("FACE_PI").displayFormat, "");
    // Opens ApTMesESN and ApTVpl together, the two tables whose formats are read next.
    module.OpenBaseForESN();
    EXPECT_EQ(module.ApTMesESN.fieldFormat("N_PF_MES").displayFormat, "#0.00;-#0.00;#");
    EXPECT_EQ(module.ApTVpl.fieldFormat("SUMMA").displayFormat, "#.00");
    // The format goes by field and not by table: SUMMA and SUM_SKID lie in one table and differ.
    EXPECT_EQ(module.ApTVpl.fieldFormat("SUM_SKID").displayFormat, "#0.00");
    module.ApTVidSkid.open();
    EXPECT_EQ(module.ApTVidSkid.fieldFormat("MAX_SUM").displayFormat, "#0.00");
}

}  // namespace
}  // namespace melta
