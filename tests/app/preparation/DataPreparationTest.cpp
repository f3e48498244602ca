/*
 * Runs the data preparation functions against real files in a temporary sample folder: the start
 * indexes, the reconciliation of tables, the cards of a new year and the cleanup after killed
 * tasks. The fixture points the global program folder and settings at that folder and swaps the
 * message box handler, so a test arranges files by their backslash names, calls a function and
 * then checks the files, the recorded messages and the protocol. Those globals outlive a test, so
 * teardown has to put them back. Where two programs must meet on one folder, or one must die
 * halfway, the test uses a second process.
 */
#include "app/DataPreparation.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/LibZE.h"
#include "core/SpisDModule.h"
#include "demo/DemoFolder.h"
#include "platform/sys/FolderLock.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "support/TableHolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <gtest/gtest.h>

using namespace melta;

namespace {

// Stands in for the window: it keeps the status lines for later checks and gives a null progress
// object, so the functions under test must work without one.
class NoView : public PreparationView {
public:
    void setStatus(const QString& text) override { statuses << text; }
    IndexProgress* progress() override { return nullptr; }
    QStringList statuses;
};

// The sample working folder; message boxes are answered and recorded.
class Preparation : public ::testing::Test {
protected:
    // The folder has to exist before the settings are opened from it. The handler goes in last, so
    // messages holds only what came after the setup; a failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        CollateInit();
        demo::buildDemoFolder(dir.path());
        sys::setProgramFolder(dir.path());
        ASSERT_TRUE(OpenProgramSettings(dir.path()));
        previous = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m.text;
            return answer;
        });
    }
    // The handler captures this fixture, so it must be taken out before the fixture is destroyed.
    // The folder itself goes later, with the dir member.
    void TearDown() override {
        ui::setMessageHandler(previous);
        ResetCommVar();
        sys::setProgramFolder({});
    }
    QString path(const QString& name) const { return sys::resolvePath(name); }
    bool exists(const QString& name) const { return QFileInfo(path(name)).isFile(); }
    // Creates the missing folders and replaces the old content. The ASSERT leaves only this
    // helper, not the calling test, which goes on with the failure recorded.
    void write(const QString& name, const QByteArray& bytes) {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A file that can't be opened reads as an empty array, so a comparison with expected content
    // fails instead of stopping the test.
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Counts live rows rather than all records, because a reconciliation drops the deleted ones
    // and would change the full count.
    int rows(const QString& name) const {
        xbase::Table t;
        t.open(path(name), xbase::OpenMode::ReadOnly);
        return int(t.liveCount());
    }

    QTemporaryDir dir;
    ui::MessageHandler previous;
    QStringList messages;
    // The reply to every recorded message box. A test that wants a refusal sets it before the
    // call.
    ui::Button answer = ui::Yes;
};

}  // namespace

// Two reconciliations at once: each run either does its work or is refused with the message
// of the folder; no table ends up with another's rows or fields.
TEST_F(Preparation, TwoReconciliationsNeverMixTables) {
    const QStringList tables = {"work\\YEAR2004\\SPIS.DBF", "work\\YEAR2004\\DOXOD.DBF",
                                "work\\YEAR2004\\YDER.DBF", "work\\YEAR2004\\MES.DBF",
                                "work\\YEAR2004\\EXT_SPIS.DBF"};
    // Puts the field names and the live row count in one string, for example "A,B,C/2", so one
    // comparison shows both foreign fields and lost rows.
    const auto shape = [&](const QString& name) {
        xbase::Table t;
        t.open(path(name), xbase::OpenMode::ReadOnly);
        QStringList fields;
        for (const auto& f : t.fields())
            fields << f.name;
        return fields.join(',') + QStringLiteral("/%1").arg(t.liveCount());
    };
    QStringList before;
    for (const QString& t : tables)
        before << shape(t);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child repeats the reconciliation without end and never returns to the test runner; only
    // the SIGKILL below stops it. Its messages go to its own copy of the fixture.
    if (child == 0) {
        NoView view;
        QStringList protocol;
        for (;;)
            ReconcileData(view, protocol);
    }
    // Six runs at least, and on until one meets the child's run (a loaded machine may start
    // the child late).
    int refused = 0;
    for (int run = 0; run < 6 || (refused == 0 && run < 2000); ++run) {
        // Cleared for each run, so that last() below can't be the refusal of an earlier one.
        messages.clear();
        NoView view;
        QStringList protocol;
        if (!ReconcileData(view, protocol)) {
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_TRUE(messages.last().contains(QStringLiteral("открыт другой программой")))
                << messages.last().toStdString();
            ++refused;
        }
    }
    kill(child, SIGKILL);
    // Waits until the child is really gone, so that none of its work or locks overlaps the final
    // look at the tables.
    waitpid(child, nullptr, 0);
    EXPECT_GT(refused, 0);
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(shape(tables[i]), before[i]) << tables[i].toStdString();
}

// A program that has the cards open: the reconciliation is refused and names the table;
// the program's later post lands in the table.
TEST_F(Preparation, TableOpenElsewhereRefusesTheReconciliationAndKeepsItsPosts) {
    const int cards = rows("work\\YEAR2004\\SPIS.DBF");
    melta::test::TableHolder holder(path("work\\YEAR2004\\SPIS.DBF"));
    NoView view;
    QStringList protocol;
    EXPECT_FALSE(ReconcileData(view, protocol));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("SPIS.DBF открыт другой программой")))
        << messages.last().toStdString();
    // The holder must end well and its row must be in the file now at this path. Had the refused
    // run put another file there, the count would still be the old one.
    EXPECT_EQ(holder.finish(), 0);
    EXPECT_EQ(rows("work\\YEAR2004\\SPIS.DBF"), cards + 1);
    xbase::Table t;
    t.open(path("work\\YEAR2004\\SPIS.DBF"), xbase::OpenMode::ReadOnly);
    EXPECT_TRUE(t.locate(QStringLiteral("SURNAME = \"ДЕРЖАТЕЛЬ\"")));
}

// A new year's cards from tabl\ do not replace the year's own EXT_SPIS and INVAL unasked.
TEST_F(Preparation, CopyingOverTheYearsOwnTablesAsksFirst) {
    // Without SPIS.DBF the year counts as new and the copying starts; EXT_SPIS and INVAL stay in
    // place as the year's own.
    ASSERT_TRUE(QFile::remove(path("work\\YEAR2004\\SPIS.DBF")));
    const QByteArray ext = read("work\\YEAR2004\\EXT_SPIS.DBF");
    answer = ui::No;
    NewSpis(QStringLiteral("work\\YEAR2004\\"));
    // One question for each of the two tables already there. SPIS.DBF is absent, so it is copied
    // without a question even though the answer is No.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(read("work\\YEAR2004\\EXT_SPIS.DBF"), ext);
    EXPECT_TRUE(exists("work\\YEAR2004\\SPIS.DBF"));
}

TEST_F(Preparation, NewYearTakesCardsFromNearestEarlierYear) {
    struct Case {
        const char* name;
        int year;
        QStringList present;  // folders holding a SPIS.DBF
        const char* expected;
    };
    // The expected folder is also the expected content. With year 2006 and cards in both 2004 and
    // tabl, 2004 must win; with year 2004 and only tabl filled, tabl is the source.
    const Case cases[] = {
        {"2005 wins", 2006, {"work\\YEAR2005\\", "work\\YEAR2004\\", "tabl\\"}, "work\\YEAR2005\\"},
        {"then 2004", 2006, {"work\\YEAR2004\\", "tabl\\"}, "work\\YEAR2004\\"},
        {"then tabl", 2006, {"tabl\\"}, "tabl\\"},
        {"2004 only tabl", 2004, {"tabl\\"}, "tabl\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no cards at all. Otherwise the SPIS.DBF that the first case puts
        // in YEAR2006 would be kept by the second as the year's own.
        for (const char* f : {"work\\YEAR2004\\", "work\\YEAR2005\\", "work\\YEAR2006\\", "tabl\\"})
            for (const char* t : {"SPIS.DBF", "EXT_SPIS.DBF", "INVAL.DBF"})
                QFile::remove(path(QString::fromLatin1(f) + QString::fromLatin1(t)));
        // The content of each file is the name of its folder, so the copy tells where it came
        // from. EXT_SPIS is left out everywhere, and the copying must not make one.
        for (const QString& folder : c.present) {
            write(folder + "SPIS.DBF", folder.toLatin1());
            write(folder + "INVAL.DBF", "inval " + folder.toLatin1());
        }
        const QString year = QStringLiteral("work\\YEAR%1\\").arg(c.year);
        sOtchGod = QString::number(c.year);
        NewSpis(year);
        EXPECT_EQ(read(year + "SPIS.DBF"), QByteArray(c.expected));
        EXPECT_EQ(read(year + "INVAL.DBF"), "inval " + QByteArray(c.expected));
        EXPECT_FALSE(exists(year + "EXT_SPIS.DBF"));
    }
    // A year folder with its cards keeps them.
    write("work\\YEAR2006\\SPIS.DBF", "own");
    sOtchGod = QStringLiteral("2006");
    NewSpis(QStringLiteral("work\\YEAR2006\\"));
    EXPECT_EQ(read("work\\YEAR2006\\SPIS.DBF"), "own");
}

TEST_F(Preparation, PrimerSampleIsCopiedInAndKept) {
    ASSERT_TRUE(exists("PRIMER\\tabl\\DOCS.DBF"));
    const QByteArray sample = read("PRIMER\\tabl\\DOCS.DBF");
    QFile::remove(path("tabl\\DOCS.DBF"));
    // A file already in tabl must survive, while the removed DOCS.DBF must come back from the
    // sample.
    write("tabl\\STATE.DBF", "user's own");
    {
        // The inner scope destroys both modules before the files are compared.
        TSpisDModule spis;
        TDModSprav sprav(dir.path(), *ProgIni);
        RestoreFromPrimer(spis);
        RestoreFromPrimer(sprav);
    }
    EXPECT_EQ(read("tabl\\DOCS.DBF"), sample);
    EXPECT_TRUE(exists("PRIMER\\tabl\\DOCS.DBF"));
    EXPECT_EQ(read("tabl\\STATE.DBF"), "user's own");
}

TEST_F(Preparation, InitialisationBuildsTheStartGateIndexes) {
    EXPECT_TRUE(FirstMissingStartFile().isEmpty());
    QFile::remove(path("tabl\\vid_vich.ntx"));
    QFile::remove(path("kladr\\k_region.ntx"));
    // Two files are missing, but just the first in the checking order is returned, so the one in
    // tabl hides the one in kladr.
    EXPECT_EQ(FirstMissingStartFile(), QStringLiteral("tabl\\vid_vich.ntx"));
    NoView view;
    EXPECT_TRUE(Inicialization(view));
    EXPECT_TRUE(FirstMissingStartFile().isEmpty()) << FirstMissingStartFile().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    // The default of 0 makes a missing key fail the check too.
    EXPECT_EQ(ProgIni->readInteger("Main", "NomVers", 0), 409);
}

TEST_F(Preparation, ReconciliationKeepsTheDataAndRepairsCards) {
    {
        // The exclusive open must end with this block, since a table still open would have the
        // reconciliation refused.
        xbase::Table spis;
        spis.open(path("work\\YEAR2004\\SPIS.DBF"), xbase::OpenMode::Exclusive);
        spis.goTo(1);
        spis.edit();
        spis.setString(u"UNIC", {});
        spis.setString(u"DOP_ADRS", {});
        spis.setString(u"DISTRICT", QStringLiteral("РАЙОН"));
        // The empty PUNKT keeps its place in the rebuilt address: РАЙОН, nothing and УЛИЦА are
        // expected as "РАЙОН,,УЛИЦА" below.
        spis.setString(u"PUNKT", {});
        spis.setString(u"STREET", QStringLiteral("УЛИЦА"));
        spis.post();
    }
    QFile::remove(path("work\\YEAR2004\\INVAL.DBF"));
    const int cards = rows("work\\YEAR2004\\SPIS.DBF");
    const int incomes = rows("work\\YEAR2004\\DOXOD.DBF");

    NoView view;
    QStringList protocol;
    ASSERT_TRUE(ReconcileData(view, protocol)) << messages.join(" | ").toStdString();
    EXPECT_TRUE(protocol.isEmpty());
    EXPECT_EQ(rows("work\\YEAR2004\\SPIS.DBF"), cards);
    EXPECT_EQ(rows("work\\YEAR2004\\DOXOD.DBF"), incomes);
    EXPECT_TRUE(exists("work\\YEAR2004\\INVAL.DBF"));  // made from its template
    EXPECT_TRUE(exists("ANK\\ANK.DBF") || exists("ank\\ANK.DBF"));
    EXPECT_EQ(rows("work\\YEAR2004\\FIRMES.DBF"), 12);
    // After a reconciliation alone a start file may still be missing, but only one from kladr.
    EXPECT_TRUE(FirstMissingStartFile().startsWith(QStringLiteral("kladr\\")) ||
                FirstMissingStartFile().isEmpty());
    EXPECT_TRUE(view.statuses.contains(QStringLiteral("Расположение work\\YEAR2004\\SPIS.DBF")));

    xbase::Table spis;
    spis.open(path("work\\YEAR2004\\SPIS.DBF"), xbase::OpenMode::ReadOnly);
    spis.goTo(1);
    EXPECT_FALSE(spis.asString(u"UNIC").trimmed().isEmpty());
    EXPECT_EQ(spis.asString(u"DOP_ADRS").trimmed(), QStringLiteral("РАЙОН,,УЛИЦА"));
    // The working tables of the run must not stay behind in the year folder.
    for (const char* name : {"NEW.DBF", "TMP.DBF"})
        EXPECT_FALSE(exists(QStringLiteral("work\\YEAR2004\\") + name));
}

TEST_F(Preparation, AFailedChainIsReportedAndLeavesTheFailedTable) {
    // A damaged MES.DBF: the chain stops there, the tables before it are done.
    write("work\\YEAR2004\\MES.DBF", "not a table");
    NoView view;
    QStringList protocol;
    EXPECT_FALSE(ReconcileData(view, protocol));
    ASSERT_FALSE(messages.isEmpty());
    // The message names the table that failed.
    EXPECT_TRUE(messages.last().startsWith(
        QStringLiteral("Сбой при согласовании структур данных. См. справку.\n")));
    EXPECT_TRUE(messages.last().contains(QStringLiteral("MES.DBF")))
        << messages.last().toStdString();
    // The unreadable file is kept byte for byte, not replaced by an empty table.
    EXPECT_EQ(read("work\\YEAR2004\\MES.DBF"), "not a table");
    EXPECT_GT(rows("work\\YEAR2004\\SPIS.DBF"), 0);
}

// The reconciliation killed at many moments: every table opens afterwards with all its rows.
TEST_F(Preparation, KilledReconciliationLeavesEveryTableWhole) {
    const QStringList tables = {"work\\YEAR2004\\SPIS.DBF",
                                "work\\YEAR2004\\DOXOD.DBF",
                                "work\\YEAR2004\\YDER.DBF",
                                "work\\YEAR2004\\MES.DBF",
                                "tabl\\FIRMA.DBF",
                                "work\\YEAR2004\\STAJ.DBF",
                                "work\\YEAR2004\\MES_ESN.DBF",
                                "tabl\\SHOP.DBF"};
    QList<int> before;
    for (const QString& t : tables)
        before << rows(t);
    // The delays count from the fork and spread the kill over different moments. All of them use
    // the same folder, so each new run also starts on whatever the killed one before it left.
    for (int delayMs : {2, 5, 10, 20, 35, 50, 80, 120}) {
        SCOPED_TRACE(delayMs);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            NoView view;
            QStringList protocol;
            for (;;)
                ReconcileData(view, protocol);
        }
        // usleep takes microseconds, so a delay of 35 becomes 35000.
        usleep(useconds_t(delayMs) * 1000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        for (int i = 0; i < tables.size(); ++i) {
            SCOPED_TRACE(tables[i].toStdString());
            EXPECT_EQ(rows(tables[i]), before[i]);
        }
    }
}

TEST_F(Preparation, UnreadableCardsReachTheProtocolFile) {
    {
        xbase::Table spis;
        spis.open(path("work\\YEAR2004\\SPIS.DBF"), xbase::OpenMode::Exclusive);
        spis.goTo(1);
        spis.edit();
        // A known surname, by which the lost card is recognised in the protocol text.
        spis.setString(u"SURNAME", QStringLiteral("ЯЩИКОВ"));
        spis.post();
    }
    // A date field of the first card that holds no date.
    QByteArray b = read("work\\YEAR2004\\SPIS.DBF");
    // Bytes 8 and 9 of a DBF header give its length, low byte first: 0x61 and 0x01 make 97 + 256 =
    // 353. The quint8 casts keep bytes above 127 from turning negative.
    const int header = quint8(b[8]) | quint8(b[9]) << 8;
    xbase::Table probe;
    probe.open(path("work\\YEAR2004\\SPIS.DBF"), xbase::OpenMode::ReadOnly);
    // Offsets start at 1 because the first byte of a record is its deletion mark. With fields of
    // 10 and 5 bytes before it, a date would start at 16.
    int offset = 1, dateOffset = -1;
    for (const auto& f : probe.fields()) {
        if (f.type == 'D' && dateOffset < 0)
            dateOffset = offset;
        offset += f.length;
    }
    probe.close();
    ASSERT_GT(dateOffset, 0);
    // The first record begins right after the header, so no record length is added. The text has
    // the 8 bytes of a date field, which leaves the rest of the file in place.
    b.replace(header + dateOffset, 8, "2004XX31");
    write("work\\YEAR2004\\SPIS.DBF", b);
    const int cards = rows("work\\YEAR2004\\SPIS.DBF");

    NoView view;
    QStringList protocol;
    ASSERT_TRUE(ReconcileData(view, protocol));
    ASSERT_EQ(protocol.size(), 1);
    // The damaged card was still counted in cards, so exactly one row goes, and it is the one the
    // protocol names.
    EXPECT_EQ(rows("work\\YEAR2004\\SPIS.DBF"), cards - 1);
    const QString file = WriteProtocol(protocol);
    ASSERT_FALSE(file.isEmpty());
    // The protocol file is stored in the OEM code page and has to be converted before it is
    // compared.
    const QString text = OemToAnsiStr(read("LastOtch.txt"));
    EXPECT_TRUE(text.startsWith(QStringLiteral(">>> work\\YEAR2004\\SPIS.DBF, запись 1")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ЯЩИКОВ")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
}

// What tasks cut short left is removed at the next start or initialisation, except the
// index build of a program that still runs; a second task on the folder is refused.
TEST_F(Preparation, LeftoversAreCleanedAndASecondTaskIsRefused) {
    // The number in the name is the id of the process that was building the index. 999999999 is
    // above the largest id Linux gives out, so its owner can't be running; the other name carries
    // this test's own id.
    const QString dead = QStringLiteral("tabl/spr_dok.ntx.999999999.tmp");
    const QString live = QStringLiteral("tabl/vid_dox.ntx.%1.tmp").arg(getpid());
    for (const QString& file :
         {dead, live, QStringLiteral("arx/tmp.zip.part.Ab12Cd"), QStringLiteral("arx/tmp.zip.part"),
          QStringLiteral(".unzip-x1y2z3/7")})
        write(file, "left");
    CleanTemporaryFiles();
    EXPECT_FALSE(QFile::exists(dir.filePath(dead)));
    EXPECT_TRUE(QFile::exists(dir.filePath(live)));
    EXPECT_FALSE(QFile::exists(dir.filePath("arx/tmp.zip.part.Ab12Cd")));
    EXPECT_FALSE(QFile::exists(dir.filePath("arx/tmp.zip.part")));
    EXPECT_FALSE(QDir(dir.filePath(".unzip-x1y2z3")).exists());

    // The pipe makes the order certain: the parent goes on only after the child has tried to take
    // the folder lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sys::FolderLock lock;
        char c = lock.tryLock(dir.path()) ? 1 : 0;
        (void)!::write(ready[1], &c, 1);
        // Keeps the process, and with it the lock, alive until it is killed.
        pause();
        _exit(0);
    }
    char c = 0;
    // Blocks until the child reports; 1 means it holds the lock, 0 that it failed to get it and
    // the refusal below would prove nothing.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 1);
    NoView view;
    EXPECT_FALSE(Inicialization(view));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Каталог программы ")));
    EXPECT_TRUE(messages.last().contains(QStringLiteral("открыт другой программой")));
    kill(child, SIGKILL);
    // The lock ends with its process, so the child must be gone before the same call is expected
    // to succeed.
    waitpid(child, nullptr, 0);
    messages.clear();
    EXPECT_TRUE(Inicialization(view)) << messages.join(" | ").toStdString();
}
