/*
 * Checks what a freshly appended row holds in each table of the data module, and how the UNIC of a
 * new card is drawn. The fixture writes the home settings, creates empty tables and opens
 * SPIS.DBF; a test then appends through a table component, compares fields as trimmed text and
 * cancels or posts. The number source is passed to the module, so a test knows which numbers will
 * be drawn. Income, experience and similar rows take their UNIC from the card SPIS.DBF stands on,
 * so those tests call addCard first.
 */
#include "WorkFolder.h"

#include "Rows.h"
#include "core/CommVar.h"
#include "core/SpisDModule.h"

#include <gtest/gtest.h>

#include <deque>

namespace melta {
namespace {

using test::text;
using xbase::Table;
using xbase::Value;

// Hands out the given numbers in turn, then the last one for ever.
UnicRandom sequence(std::deque<std::uint32_t> numbers) {
    // The queue lives inside the lambda, and mutable lets each call shorten it. The list must hold
    // at least one number, because front() on an empty queue is undefined.
    return [numbers]() mutable {
        const std::uint32_t n = numbers.front();
        // The last number is never removed: {4321} yields 4321 on every call, and {10, 11} yields
        // 10, 11, 11 and so on.
        if (numbers.size() > 1) {
            numbers.pop_front();
        }
        return n;
    };
}

struct Expected {
    const char* field;
    QString value;  // asString of the field
};

// Only the table's side is trimmed, so expected values are written without the padding of the
// field. The field name is printed on failure, since one call checks many fields.
void expectFields(const Table& t, std::initializer_list<Expected> expected) {
    for (const Expected& e : expected) {
        EXPECT_EQ(t.asString(QString::fromLatin1(e.field)).trimmed(), e.value) << e.field;
    }
}

class NewRows : public testing::Test {
protected:
    void SetUp() override {
        // The new-row defaults read these settings at append, not when the table is opened, so a
        // test may still change them after SetUp.
        ProgIni->writeString("Main", "sHomeRegion", "77");
        ProgIni->writeString("Main", "sHomeTown", "МОСКВА Г");
        ProgIni->writeString("Main", "sHomeKladr", "7700000000000");
        folder.createAllTables();
        module.ApTableSpis.open();
    }

    // A card in SPIS.DBF to copy from.
    void addCard() {
        // The posted card stays current, and rows appended later to other tables copy from it.
        // UNIC is set by hand over the number drawn at append.
        Table& spis = module.ApTableSpis.table();
        spis.append();
        spis.setString(u"SURNAME", "Петров");
        spis.setString(u"NAME", "Пётр");
        spis.setString(u"PATRON", "Ильич");
        spis.setString(u"TAB_N", "15");
        spis.setString(u"UNIC", "4321");
        spis.post();
    }

    // Must stay declared before the module: the folder sets up the globals first and, as members
    // die in reverse order, clears them only after the module is gone.
    test::WorkFolder folder;
    TSpisDModule module{sequence({12345678})};
};

TEST_F(NewRows, ANewCard) {
    Table& t = module.ApTableSpis.table();
    t.append();
    // The one setting sHomeTown fills DISTRICT, TOWN and PUNKT alike, and UNIC is the single
    // number of the fixture's source.
    expectFields(t, {{"TAB_N", ""},
                     {"KOD_DOC", "21"},
                     {"DAT_BORN", ""},
                     {"KOD_STATE", "643"},
                     {"FACE_PI", "0"},
                     {"KOD_REGION", "77"},
                     {"DISTRICT", "МОСКВА Г"},
                     {"TOWN", "МОСКВА Г"},
                     {"PUNKT", "МОСКВА Г"},
                     {"L_MAIN", "T"},
                     {"REZIDENT", "T"},
                     {"L_SVID", "F"},
                     {"INSERT", "0"},
                     {"SUMDOX", "0.00"},
                     {"VZISK_GNI", "F"},
                     {"LGOT", "0"},
                     {"SINGL_ROD", "F"},
                     {"KAT_PF", "НР"},
                     {"UNIC", "12345678"},
                     {"R_KOEF", "1.15"},
                     {"NO_ESN", "F"},
                     {"L_KLADR", "T"},
                     {"L_KL_STREE", "T"},
                     {"MAN", "T"},
                     {"PENSONLY", "F"},
                     {"BLIST_DAY", "0"},
                     {"GRAJD", "643"},
                     {"AUTOVICH", "T"},
                     {"INVAL", "F"}});
    // The empty text above is not enough: the date itself must also read as null.
    EXPECT_TRUE(t.asDate(u"DAT_BORN").isNull());
    t.post();
    // Both codes are expected to equal sHomeKladr after this call, made on the row just posted.
    module.SetKladrDefault();
    expectFields(t, {{"CODE_DIS", "7700000000000"}, {"CODE_PUNKT", "7700000000000"}});
}

TEST_F(NewRows, AnEmptyHomePlaceLeavesItsFieldsEmpty) {
    ProgIni->writeString("Main", "sHomeTown", "");
    ProgIni->writeString("Main", "sHomeRegion", "");
    Table& t = module.ApTableSpis.table();
    t.append();
    expectFields(t, {{"KOD_REGION", ""}, {"DISTRICT", ""}, {"PUNKT", ""}});
    t.cancel();
}

// A UNIC that this year's cards, the jobs or the experience of earlier years hold is drawn
// again; the drawn text has no leading zeros.
TEST_F(NewRows, UnicIsDrawnAgainUntilNoTableHoldsIt) {
    addCard();  // UNIC 4321
    {
        // The scope ends both tables before the second module looks for taken numbers in the same
        // files.
        Table rab;
        rab.open(folder.path("work\\RAB.DBF"));
        test::addRow(rab, {{"UNIC", text("555")}});
        Table staj;
        staj.open(folder.path("work\\STAJ.DBF"));
        test::addRow(staj, {{"UNIC", text("99999998")}});
        staj.deleteRecord();  // a deleted row still holds its UNIC
    }
    // 4321 is held by the card, 555 by RAB.DBF and 99999998 by the deleted row of STAJ.DBF, so
    // three draws are refused and 7 is the first one free.
    TSpisDModule module2{sequence({4321, 555, 99999998, 7})};
    // The first module lets go of SPIS.DBF before the second opens the same file.
    module.ApTableSpis.close();
    module2.ApTableSpis.open();
    Table& t = module2.ApTableSpis.table();
    t.append();
    EXPECT_EQ(t.asString(u"UNIC"), "7");
    t.post();
}

// Repairing many cards against one collected set never hands out one UNIC twice.
TEST_F(NewRows, UnicsDrawnAgainstOneSetDiffer) {
    addCard();
    // 4321 is refused because of the card and 10 is handed out. NewCardUnic puts 10 into the set,
    // so the next two 10s are refused and the second call ends at 11, although neither number was
    // saved in a table.
    TSpisDModule module2{sequence({4321, 10, 10, 10, 11})};
    QSet<QString> taken = module2.TakenUnics();
    EXPECT_EQ(taken, (QSet<QString>{"4321"}));
    EXPECT_EQ(module2.NewCardUnic(taken), "10");
    EXPECT_EQ(module2.NewCardUnic(taken), "11");
    EXPECT_TRUE(taken.contains("11"));
}

// The source yields 4321 without end and the card holds it, so the call can finish only through
// its own limit on draws, reported as an exception.
TEST_F(NewRows, UnicGivesUpOnASourceThatOnlyRepeatsTakenNumbers) {
    addCard();
    TSpisDModule module2{sequence({4321})};
    EXPECT_THROW(module2.NewCardUnic(), xbase::XbaseError);
}

TEST_F(NewRows, IncomeAndDeductionViews) {
    addCard();
    module.ApTDoxod.open();
    Table& dox = module.ApTDoxod.table();
    dox.append();
    // Names, TAB_N and UNIC come from the current card, while KOD starts at the fixed 2000.
    expectFields(dox, {{"SURNAME", "Петров"},
                       {"NAME", "Пётр"},
                       {"PATRON", "Ильич"},
                       {"TAB_N", "15"},
                       {"UNIC", "4321"},
                       {"KOD", "2000"},
                       {"KOD_ESN_SK", ""}});
    dox.cancel();

    module.ApTDoxGr.open();
    Table& gr = module.ApTDoxGr.table();
    gr.append();
    expectFields(gr, {{"SUMMA", "0.00"}, {"SUM_SKID", "0.00"}, {"KOD", ""}, {"KOD_SKID", "0"}});
    gr.cancel();

    module.ApTVich.open();
    Table& vich = module.ApTVich.table();
    vich.append();
    // SURNAME stays empty here although a card is current, unlike in the income row above.
    expectFields(vich, {{"SUMMA", "0.00"}, {"KOD", ""}, {"SURNAME", ""}});
    vich.cancel();
}

TEST_F(NewRows, TablesKeyedByUnic) {
    addCard();
    module.ApTStaj.open();
    Table& staj = module.ApTStaj.table();
    staj.append();
    expectFields(staj, {{"UNIC", "4321"}});
    // The experience period spans the whole reporting year, which is 2004 by default in
    // WorkFolder.
    EXPECT_EQ(staj.asDate(u"D_BEGIN"), QDate(2004, 1, 1));
    EXPECT_EQ(staj.asDate(u"D_END"), QDate(2004, 12, 31));
    staj.cancel();

    for (TableComponent* c : {&module.ApTMesESN, &module.ApTExtSpis}) {
        c->open();
        c->table().append();
        // Reads the raw text instead of the trimmed one, so the padding counts: four digits and
        // four blanks make eight characters.
        EXPECT_EQ(c->table().value(QStringLiteral("UNIC")).text.left(8), "4321    ");
        c->table().cancel();
    }
    for (TableComponent* c : {&module.ApTYder, &module.ApTYdGr}) {
        c->open();
        c->table().append();
        expectFields(c->table(), {{"UNIC", "4321"}, {"SUMMA", "0.00"}});
        c->table().cancel();
    }
}

// No card is added first: these defaults are plain zero sums and false flags that depend on no
// person.
TEST_F(NewRows, OrganisationMonth) {
    module.ApTFirMes.open();
    Table& t = module.ApTFirMes.table();
    t.append();
    expectFields(t, {{"NACH", "0.00"},
                     {"PERECH", "0.00"},
                     {"TARIF", "F"},
                     {"SR_CHSL", "0.00"},
                     {"OTCH_PF", "F"},
                     {"RACH_ESN", "F"}});
    t.cancel();
}

}  // namespace
}  // namespace melta
