/*
 * Checks how values typed into report cells travel: StoreTypedValue puts them into a value table
 * under a normalised cell key, ApplyTypedValues carries the rows into the template and the
 * variables, and a fresh prepare shows what would print. The same template also serves the check
 * of highlight colours, while page visibility is checked on a bare template of its own. The
 * program folder and the form flags are process-wide, so the fixture sets them before a test and
 * clears them afterwards. Flags have to stand before a table path is asked for or pages are
 * chosen, because both results depend on them.
 */
#include "reports/frame/common/FrameFixture.h"

#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"
#include "platform/sys/ProgramFolder.h"
#include "reports/frame/PreviewChanges.h"
#include "reports/frame/TypedValues.h"
#include "reports/frame/VarOtch.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace melta;
using test::ValueRows;

namespace {

// A program folder with the value tables; the form flags of an ESN advance-payment run.
class Cells : public ::testing::Test {
protected:
    // The folder is set before the tables are made in it, and bOtchESN after ResetFrameValues, so
    // that the reset cannot undo it. With this flag KeptTablePath leads to work/AV_ESN.dbf, the
    // file that some tests below fill by hand.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        sys::setProgramFolder(dir_.path());
        test::CreateValueTables(dir_.path());
        ResetFrameValues();
        bOtchESN = true;
        QString error;
        ASSERT_TRUE(report_.tmpl().loadXml(test::cellsTemplateXml(), &error))
            << error.toStdString();
        report_.addDataSet(QStringLiteral("Inval"), &noRows_);
        // Each name starts as an empty text, so a test sets only the cells it checks and the
        // others have a defined value.
        for (const char* name : {"a1", "b1", "plain", "sInvDoxGod", "sInvDoxMes1"}) {
            vars_.set(QString::fromLatin1(name), QString());
        }
    }
    // The body runs before the members are destroyed, so the global folder is cleared before dir_
    // removes the directory it pointed to.
    void TearDown() override {
        ResetFrameValues();
        sys::setProgramFolder(QString());
    }
    // Prepares the report again on every call, so the result follows the template and variables as
    // they are now. A failed prepare is recorded but does not stop the test. An empty name is
    // passed when only the preparing is wanted.
    QString prepared(const QString& name) {
        QString error;
        EXPECT_TRUE(report_.prepare(&error)) << error.toStdString();
        return report_.prepared().value(name);
    }
    // One run: the aqua values are dropped at its start, then both tables are applied.
    void newRun() {
        ClearTypedValues();
        // Loaded anew so that the run starts from the plain template and not from one to which
        // typed values were already applied.
        report_.tmpl().loadXml(test::cellsTemplateXml(), nullptr);
        ApplyTypedValues(KeptTablePath(), report_.tmpl(), vars_);
        ApplyTypedValues(ValueTablePath(ValueTableKind::AvAll), report_.tmpl(), vars_);
    }

    QTemporaryDir dir_;
    // Declared before report_, which takes its address: the variables are built first and outlive
    // the report.
    report::Variables vars_;
    report::Report report_{&vars_};
    report::UserDataSet noRows_{0};
};

}  // namespace

TEST(CellKey, UpperCasedTrimmedAndPaddedLeftTo20) {
    // Two letters remain after trimming, so 18 blanks go in front to make 20. The Cyrillic name
    // below counts by characters, not bytes: 5 letters and 15 blanks.
    EXPECT_EQ(CellKey(QStringLiteral("a1  ")), QString(18, ' ') + QStringLiteral("A1"));
    EXPECT_EQ(CellKey(QStringLiteral("сумма")), QString(15, ' ') + QStringLiteral("СУММА"));
    // Longer names are cut at the right: of these 22 letters U and V are lost, so names that
    // differ only after the 20th character share a key.
    EXPECT_EQ(CellKey(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV")),
              QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(CellKey(QStringLiteral("x")), CellKey(QStringLiteral("X ")));
    // Letter case does not matter and the digits may be missing, but the whole word memo is
    // needed: Mem1 is an ordinary cell.
    EXPECT_TRUE(IsMemoName(QStringLiteral("memo12")));
    EXPECT_TRUE(IsMemoName(QStringLiteral("MEMO")));
    EXPECT_FALSE(IsMemoName(QStringLiteral("Mem1")));
}

// Each cell starts with a computed value, 100 and 200, and gets a typed one, 111 and 222. After
// the second run a1 still shows 111 from the kept table, while b1 is back at 200.
TEST_F(Cells, YellowValueStaysForTheNextRunAquaOnlyForThisOne) {
    vars_.set(QStringLiteral("a1"), QStringLiteral("100"));
    vars_.set(QStringLiteral("b1"), QStringLiteral("200"));
    StoreTypedValue(KeptTablePath(), QStringLiteral("a1"), QStringLiteral("111"));
    StoreTypedValue(ValueTablePath(ValueTableKind::AvAll), QStringLiteral("b1"),
                    QStringLiteral("222"));
    ApplyTypedValues(KeptTablePath(), report_.tmpl(), vars_);
    ApplyTypedValues(ValueTablePath(ValueTableKind::AvAll), report_.tmpl(), vars_);
    EXPECT_EQ(prepared(QStringLiteral("a1")), QStringLiteral("111"));
    EXPECT_EQ(prepared(QStringLiteral("b1")), QStringLiteral("222"));

    // Applying overwrites the variables as well, so the computed values are put back as a new
    // calculation would do. Otherwise the old 222 could remain in b1 and hide whether its row was
    // dropped.
    vars_.set(QStringLiteral("a1"), QStringLiteral("100"));
    vars_.set(QStringLiteral("b1"), QStringLiteral("200"));
    newRun();
    EXPECT_EQ(prepared(QStringLiteral("a1")), QStringLiteral("111"));
    EXPECT_EQ(prepared(QStringLiteral("b1")), QStringLiteral("200"));
    EXPECT_TRUE(test::ReadValueTable(ValueTablePath(ValueTableKind::AvAll)).empty());
}

// The variable plain holds p, so a1 would print p if the typed brackets were evaluated as an
// expression. The row A1 reaches the cell a1 through the key, and the row for Memo1 is passed
// over, leaving the template's own text.
TEST_F(Cells, ValuesAreLiteralAndMemoNamesAreNeverOverridden) {
    vars_.set(QStringLiteral("a1"), QStringLiteral("1"));
    vars_.set(QStringLiteral("plain"), QStringLiteral("p"));
    test::CreateValueTable(dir_.path() + "/work/AV_ESN.dbf",
                           {{"Memo1", "typed"}, {"A1", "[plain]"}, {"nowhere", "x"}});
    ApplyTypedValues(KeptTablePath(), report_.tmpl(), vars_);
    EXPECT_EQ(prepared(QStringLiteral("Memo1")), QStringLiteral("own"));
    EXPECT_EQ(prepared(QStringLiteral("a1")), QStringLiteral("[plain]"));
    EXPECT_EQ(vars_.text(QStringLiteral("a1")), QStringLiteral("[plain]"));
}

// The rows a1 and "A1 " have the same key, so one edit changes both and keeps their number and the
// spelling of their names. c1 matches no row and is appended; C1 then finds that row and replaces
// its value, so four rows remain and not five.
TEST_F(Cells, AnEditReplacesTheCellsRowsAndAddsOnlyForANewCell) {
    const QString path = dir_.path() + "/work/AV_ESN.dbf";
    QFile::remove(path);
    test::CreateValueTable(path, {{"a1", "old"}, {"b1", "keep"}, {"A1 ", "older"}});
    StoreTypedValue(path, QStringLiteral("a1"), QStringLiteral("new"));
    StoreTypedValue(path, QStringLiteral("c1"), QStringLiteral("added"));
    StoreTypedValue(path, QStringLiteral("C1"), QStringLiteral("again"));
    EXPECT_EQ(test::ReadValueTable(path),
              (ValueRows{{"a1", "new"}, {"b1", "keep"}, {"A1", "new"}, {"c1", "again"}}));
}

TEST_F(Cells, PrintingDropsHighlightColours) {
    for (bool declEsn : {false, true}) {
        // Set again for each pass because the lambda holds its own copy of declEsn. The hook runs
        // while the report is being prepared, so it must be in place before prepared() is called.
        report_.onBeforePrint = [declEsn](report::ReportObject& o, const report::Band&) {
            DropHighlight(o, declEsn);
        };
        prepared(QString());
        const report::PreparedReport& p = report_.prepared();
        for (const char* name : {"a1", "b1", "Memo1"}) {
            EXPECT_EQ(p.object(p.find(QString::fromLatin1(name)))->fill, report::kNoColor) << name;
        }
        // The fill goes in both passes, but the font colour of hint is dropped only when declEsn
        // is true.
        EXPECT_EQ(p.object(p.find(QStringLiteral("hint")))->font.color,
                  declEsn ? report::kNoColor : report::Bgr(0x0000FF));
    }
}

TEST(PrintedPages, OptionalSheetsFollowTheFlags) {
    struct Case {
        const char* name;
        bool ruk, buh, inval;
        std::vector<int> hidden;
    };
    // The lists hold zero-based page indexes. For frAV_ESN the flag ruk governs page 1, buh page 2
    // and inval pages 12 and 13, so with ruk alone set, 2, 12 and 13 are hidden. The last row
    // lacks the fr prefix, matches no form and keeps all its pages although the flags are false.
    const Case cases[] = {
        {"frAV_ESN", false, false, false, {1, 2, 12, 13}},
        {"frAV_ESN", true, true, true, {}},
        {"frAV_ESN", true, false, false, {2, 12, 13}},
        {"frAV_PF", false, true, false, {1}},
        {"frDecl_ESN", false, false, false, {10, 11}},
        {"frDecl_PF", false, false, false, {}},
        {"AV_ESN", false, false, false, {}},
    };
    for (const Case& c : cases) {
        report::Template t;
        // Fourteen pages give the indexes 0 to 13, enough for the highest one in the table.
        t.pages.resize(14);
        // SetPrintedPages gets only the template and the form name; the choices reach it through
        // these globals, which therefore have to be set before the call.
        bPageRuk = c.ruk;
        bPageBuh = c.buh;
        bPageInval = c.inval;
        SetPrintedPages(t, QString::fromLatin1(c.name));
        std::vector<int> hidden;
        for (int i = 0; i < 14; ++i) {
            if (!t.pages[i].visible) {
                hidden.push_back(i);
            }
        }
        EXPECT_EQ(hidden, c.hidden) << c.name;
    }
    // This test has no fixture to clean up after it, so it clears the flags itself.
    ResetFrameValues();
}
