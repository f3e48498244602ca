/*
 * Runs the report program's main routine in-process over a sample folder, with hooks in place of
 * the library and the report procedures. A run creates the library, opens the tables, hands the
 * key and record to the run hook if the key is known, and destroys the library again. The hooks
 * record what happened, and the tests compare that with the exit code and the messages shown.
 * Other tests go directly to the pieces: card selection, the person filter, the data module's
 * folders and the catalogue window. They all share one folder on disk, so changes to it carry
 * over.
 */
#include "statements/DMSpis.h"
#include "statements/StatementError.h"
#include "statements/StatementProgram.h"
#include "statements/StatementReports.h"
#include "statements/TFormSprOtch.h"

#include "core/CommVar.h"
#include "demo/DemoFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableModel.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"
#include "reports/frame/VarOtch.h"
#include "support/Application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace melta {
namespace {

// Holds the shared sample folder and a fresh set of hooks, counters and message list for each
// test. GoogleTest builds a new fixture object per test, so only the static folder is carried on.
class StatementProgram : public ::testing::Test {
protected:
    // Building the sample is done once for the suite. The application object comes first because
    // widgets are created later.
    static void SetUpTestSuite() {
        test::application();
        folder_ = new QTemporaryDir;
        demo::buildDemoFolder(folder_->path());
        // The library builds the cards' name index when it opens the year; here the test does.
        sys::setProgramFolder(folder_->path());
        xbase::Table spis;
        spis.open(sys::resolvePath(QStringLiteral("work\\YEAR2004\\SPIS.DBF")),
                  xbase::OpenMode::Exclusive);
        // The key joins surname, name, patronymic and number, so cards with the same full name
        // still have a settled order.
        spis.createIndex(sys::resolvePath(QStringLiteral("work\\YEAR2004\\spis_fio.ntx")),
                         QStringLiteral("SURNAME+NAME+PATRON+TAB_N"));
        spis.close();
        // The folder setting is process-wide and was needed only for the index. SetUp starts the
        // program on the folder again for each test.
        sys::setProgramFolder({});
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    // The program is started before the hooks are filled, so path(), the settings and the tables
    // refer to the sample folder throughout the test body.
    void SetUp() override {
        StartReportProgram(folder_->path());
        previous_ = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m.text;
            return ui::Ok;
        });
        // The result is read at the time of the call, so a test can set createResult to false to
        // play a library that couldn't open its tables.
        hooks.create = [this] {
            ++creates;
            return createResult;
        };
        hooks.destroy = [this] { ++destroys; };
        // Records key and argument as "RPV|3", notes whether the cards and the firm table are open
        // at that moment, and then runs the test's own body if there is one.
        hooks.run = [this](TDModSpis& spis, const StatementKey& key, const QString& record) {
            runs << key.key + QLatin1Char('|') + record;
            tablesOpen = spis.ApTSpis.active() && spis.ApTFirma.active();
            if (body) {
                body(spis);
            }
        };
    }
    // The handler captures this fixture, so it must be gone before the object is destroyed.
    void TearDown() override {
        ui::setMessageHandler(previous_);
        sys::setProgramFolder({});
    }
    QString path(const QString& name) const { return sys::resolvePath(name); }

    static QTemporaryDir* folder_;
    ui::MessageHandler previous_;
    StatementProgramHooks hooks;
    // Optional extra work inside the run hook, used to throw from where a report procedure would
    // run.
    std::function<void(TDModSpis&)> body;
    bool createResult = true;
    int creates = 0;
    int destroys = 0;
    bool tablesOpen = false;
    QStringList runs;
    QStringList messages;
};
QTemporaryDir* StatementProgram::folder_ = nullptr;

// A key matches only in full: other case, a leading blank or a record glued on ("RPV3") starts
// nothing. That isn't an error, as the exit code stays 0 and no message appears. A missing record
// reaches the hook as empty text. The library is created and destroyed exactly once either way.
TEST_F(StatementProgram, KeysAreComparedExactlyInTheirOrder) {
    QStringList keys;
    for (const StatementKey& k : StatementKeys()) {
        keys << k.key;
    }
    // The list is compared as a whole, so adding, dropping or moving a key in StatementKeys()
    // needs the same change here.
    EXPECT_EQ(keys,
              (QStringList{"RPV", "RV", "KVITOK", "PV", "SR_ZPL", "K_ORD", "SPR_OTCH", "EXPER"}));
    struct Case {
        QStringList arguments;
        QStringList runs;
    };
    const Case cases[] = {
        {{"RPV", "3"}, {"RPV|3"}},
        {{"RV", "7"}, {"RV|7"}},
        {{"KVITOK", "1"}, {"KVITOK|1"}},
        {{"K_ORD"}, {"K_ORD|"}},
        {{"SPR_OTCH", "5"}, {"SPR_OTCH|5"}},
        {{"EXPER", "2"}, {"EXPER|2"}},
        {{"rpv", "3"}, {}},
        {{"RPV3"}, {}},
        {{" RPV", "3"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        runs.clear();
        creates = destroys = 0;
        EXPECT_EQ(StatementProgramMain(c.arguments, hooks), 0);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(creates, 1);
        EXPECT_EQ(destroys, 1);
        if (!c.runs.isEmpty()) {
            EXPECT_TRUE(tablesOpen);
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(StatementProgram, NoArgumentsOpenAndCloseTheTablesWithoutAWindow) {
    EXPECT_EQ(StatementProgramMain({}, hooks), 0);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    // Hidden top-level widgets may exist; only a visible one would be a fault of the run.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
    }
    // Nothing is left open: the cards can be taken exclusively.
    xbase::Table spis;
    EXPECT_NO_THROW(spis.open(path("work\\YEAR2004\\SPIS.DBF"), xbase::OpenMode::Exclusive));
}

// A false result from create ends the run with exit code 0, not kFailedExit, and no report is
// started. Destroy is still called, so it has to cope with a create that failed.
TEST_F(StatementProgram, TablesThatDidNotOpenEndTheProgramWithoutAReport) {
    createResult = false;
    EXPECT_EQ(StatementProgramMain({"RPV", "1"}, hooks), 0);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(destroys, 1);
}

// The program's own error, a table error and a standard exception all end alike: the bare text in
// a single message, kFailedExit as the result, and one destroy.
TEST_F(StatementProgram, AnErrorOfAProcedureIsShownAndTheLibraryStillReleased) {
    struct Case {
        std::function<void()> fail;
        const char* message;
    };
    const Case cases[] = {
        {[] { throw StatementError(QStringLiteral("Нет полосы \"X\" для SUM")); },
         "Нет полосы \"X\" для SUM"},
        {[] { throw xbase::XbaseError(QStringLiteral("Файл SPIS.DBF поврежден")); },
         "Файл SPIS.DBF поврежден"},
        {[] { throw std::runtime_error("сбой"); }, "сбой"},
    };
    for (const Case& c : cases) {
        messages.clear();
        destroys = 0;
        // The error is thrown inside the run hook, that is, after the library was created and the
        // tables were opened. The reference to the case is good only while this loop step lasts,
        // which covers the call.
        body = [&c](TDModSpis&) { c.fail(); };
        EXPECT_EQ(StatementProgramMain({"SR_ZPL", "1"}, hooks), kFailedExit);
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(destroys, 1);
    }
}

// Empty text leaves the cards where they stand. Other text is trimmed and must name an existing
// record: the sample ends at 30, so 31 is refused, as are 0 and -2. Text that is no number selects
// record 1. A refusal shows one message and returns false.
TEST_F(StatementProgram, TheRecordArgumentSelectsTheCard) {
    struct Case {
        const char* record;
        bool selected;
        std::uint32_t recNo;  // 0: where opening left the cards
    };
    const Case cases[] = {{"", true, 0},     {"5", true, 5},   {"30", true, 30},
                          {"abc", true, 1},  {" 7 ", true, 7}, {"31", false, 0},
                          {"999", false, 0}, {"0", false, 0},  {"-2", false, 0}};
    TDModSpis spis;
    spis.ApTSpis.open();
    spis.ApTSpis.table().first();
    const std::uint32_t opened = spis.ApTSpis.table().recNo();
    // If opening already stood on record 1, the "abc" case couldn't show that the selection moved
    // the cards.
    EXPECT_NE(opened, 1u);  // the sample's cards are not in name order
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        messages.clear();
        // Going back to the first card in name order undoes the previous case; the empty argument
        // is measured against that position.
        spis.ApTSpis.table().first();
        EXPECT_EQ(SelectCard(spis, QString::fromUtf8(c.record)), c.selected);
        if (c.selected) {
            EXPECT_EQ(spis.ApTSpis.table().recNo(), c.recNo == 0 ? opened : c.recNo);
            EXPECT_TRUE(messages.isEmpty());
        } else {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(QStringLiteral("нет карточки")));
        }
    }
}

// A stored filter is applied only if it has one of the accepted shapes. Blank text becomes "1=1",
// which holds for every card. Anything else throws, even where part of it looks acceptable, as
// with "1=1" after .OR.
TEST_F(StatementProgram, OnlyTheFormsOfTheDialogsAreTakenAsThePersonFilter) {
    struct Case {
        const char* stored;
        const char* filter;  // empty: refused, the run stops
    };
    const Case cases[] = {{"INSERT = 1", "INSERT = 1"},
                          {"RECNO() = 4", "RECNO() = 4"},
                          {"", "1=1"},
                          {"SURNAME = 'А' .OR. 1=1", ""},
                          {"DELETED()", ""}};
    TDModSpis spis;
    spis.ApTSpis.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromUtf8(c.stored);
        ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sFilSpis"), stored);
        // Clears the previous case's filter, so the comparison below can only succeed through this
        // call.
        spis.ApTSpis.table().setFilter(QString());
        if (*c.filter) {
            EXPECT_EQ(ApplyPersonFilter(spis), QString::fromUtf8(c.filter));
            EXPECT_EQ(spis.ApTSpis.table().filter(), QString::fromUtf8(c.filter));
            continue;
        }
        try {
            ApplyPersonFilter(spis);
            ADD_FAILURE() << "a refused filter was applied";
        } catch (const StatementError& e) {
            // The message has to name the setting and quote the stored text, so the user can find
            // what to correct.
            EXPECT_TRUE(e.message().contains(QStringLiteral("sFilSpis"))) << e.what();
            EXPECT_TRUE(e.message().contains(stored)) << e.what();
        }
    }
    // The setting goes back to blank for the tests that run after this one.
    ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sFilSpis"), QString());
}

TEST_F(StatementProgram, TheDataModuleFindsTheYearFolderAndTheCardsOrder) {
    {
        // Each module lives in its own block: its tables are closed when it goes, so the index
        // file can be renamed and the next module looks at the folder afresh.
        TDModSpis spis;
        spis.ApTSpis.open();
        EXPECT_EQ(spis.ApTSpis.table().order(), 1);  // spis_fio.ntx
        spis.ApTFirma.open();
        EXPECT_FALSE(spis.ApTFirma.table().eof());
    }
    // Without spis_fio.ntx the cards are in record order.
    const QString index = path("work\\YEAR2004\\spis_fio.ntx");
    const QString kept = index + QStringLiteral(".kept");
    // Renaming instead of deleting lets the index be put back below; the folder is shared with the
    // other tests, which expect name order.
    ASSERT_TRUE(QFile::rename(index, kept));
    {
        TDModSpis spis;
        spis.ApTSpis.open();
        // Order 0 is the natural record order, so opening stands on record 1.
        EXPECT_EQ(spis.ApTSpis.table().order(), 0);
        EXPECT_EQ(spis.ApTSpis.table().recNo(), 1u);
    }
    ASSERT_TRUE(QFile::rename(kept, index));

    // A year without its folder gets one; 1998 takes its cards from work\.
    sOtchGod = QStringLiteral("2007");
    EXPECT_FALSE(QDir(path("work\\YEAR2007")).exists());
    {
        // Constructing the module is enough to create the folder; no table is opened here.
        TDModSpis spis;
        EXPECT_TRUE(QDir(path("work\\YEAR2007")).exists());
        EXPECT_EQ(spis.ApTSpis.folder(), "work\\YEAR2007\\");
    }
    sOtchGod = QStringLiteral("1998");
    {
        TDModSpis spis;
        EXPECT_EQ(spis.ApTSpis.folder(), "work\\");
        EXPECT_FALSE(QDir(path("work\\YEAR1998")).exists());
    }
}

TEST_F(StatementProgram, CatalogueEditLooksForTheTemplateFile) {
    xbase::Table catalogue;
    catalogue.open(path("tabl\\SPR_OTCH.DBF"));
    for (const char* file : {"ZARPL", "NOFILE"}) {
        catalogue.append();
        catalogue.setString(u"NAME_RUS", QStringLiteral("Отчет ") + QString::fromLatin1(file));
        catalogue.setString(u"NAME_FILE", QString::fromLatin1(file));
        catalogue.post();
    }
    // The test's own table is closed before the form opens the same file through the data module.
    catalogue.close();
    QDir().mkpath(path("report\\user"));
    QFile zarpl(path("report\\user") + QStringLiteral("/ZARPL.FRF"));
    ASSERT_TRUE(zarpl.open(QIODevice::WriteOnly));
    zarpl.write("<report name=\"ZARPL\"><page name=\"P\"/></report>\n");
    zarpl.close();

    TDModSpis spis;
    {
        TFormSprOtch form(spis);
        EXPECT_EQ(form.windowTitle(), "Справочник отчетов");
        // The two rows are the ones added above, so the sample's catalogue must start out empty.
        EXPECT_EQ(form.DBGrid1->model().rowCount(), 2);
        // This is the table the form works on. Moving it changes the row the button acts on: first
        // ZARPL, then NOFILE after skip().
        xbase::Table& rows = spis.ApTSprOtch.table();
        rows.first();
        form.ButtonEditClick();  // the file exists: read, nothing shown
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        rows.skip();
        form.ButtonEditClick();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0],
                  QStringLiteral("Не обнаружен файл сценария отчета. ") + form.templatePath());
        EXPECT_TRUE(form.templatePath().endsWith(QStringLiteral("/report/user/NOFILE.FRF")));
        EXPECT_TRUE(spis.ApTSprOtch.active());
    }
    // The form opens the catalogue and closes it when destroyed, although the table belongs to the
    // data module, which is still alive here.
    EXPECT_FALSE(spis.ApTSprOtch.active());
}

}  // namespace
}  // namespace melta
