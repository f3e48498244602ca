/*
 * Runs saving and restoring of the program's data on a demo folder in a temporary directory. The
 * fixture replaces the user with a list of answers and records each message, so a test can check
 * both the dialogue and the files. Most restore tests compare snapshots of tables and settings
 * taken before and after: either everything came back or nothing changed. The program folder,
 * settings, working tables and message handler are global to the process, so SetUp installs them
 * and TearDown takes them away again.
 */
#include "app/ArxBackup.h"
#include "app/DataPreparation.h"
#include "app/RestoreStage.h"
#include "app/TFormArx.h"
#include "core/CommVar.h"
#include "core/WorkingTables.h"
#include "demo/DemoFolder.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ZipArchive.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/FileIo.h"
#include "platform/xbase/Table.h"
#include "support/Application.h"
#include "support/TableHolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

using namespace melta;

namespace {

// Opens no tables and just counts the calls, which shows whether an operation released the tables
// and whether it took them up again.
class CountingTables : public WorkingTables {
public:
    void closeAll() override { ++closed; }
    void reopen() override { ++reopened; }
    std::uint32_t currentCard() const override { return 0; }
    void goToCard(std::uint32_t) override {}
    int closed = 0, reopened = 0;
};

QByteArray readFile(const QString& path) {
    QFile f(path);
    // The marker keeps a file that cannot be opened distinct from an empty one in comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed ASSERT leaves this helper alone, not the calling test, though the test is still
    // marked as failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The demo folder with the questions answered from a list (Yes when it runs out).
class Backup : public ::testing::Test {
protected:
    void SetUp() override {
        melta::test::application();
        // The folder has to be filled before the settings are opened, because they are read from
        // it.
        demo::buildDemoFolder(dir.path());
        sys::setProgramFolder(dir.path());
        ASSERT_TRUE(OpenProgramSettings(dir.path()));
        SetWorkingTables(&tables);
        previous = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m.text;
            // Plain notices are answered without using up an entry, so the answers list counts
            // questions alone.
            if (m.kind != ui::MessageKind::Confirmation)
                return ui::Ok;
            return answers.isEmpty() ? ui::Yes : answers.takeFirst();
        });
    }
    void TearDown() override {
        // A test that stopped early may have left a fault armed, which would hit the writes of the
        // next one.
        xbase::io::fault::disarm();
        // The tables object dies with the fixture, so the global pointer must not outlive it.
        SetWorkingTables(nullptr);
        ui::setMessageHandler(previous);
        ProgIni.reset();
        ResetCommVar();
        sys::setProgramFolder({});
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Every data file and the settings, by name relative to the folder.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> files;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString name = QDir(dir.path()).relativeFilePath(file);
            // Archives are left out, so a new safety copy does not count as a change. The settings
            // file counts in the root folder alone, since the name is relative.
            if (name.endsWith(".dbf", Qt::CaseInsensitive) || name == "MELTA.INI")
                files.insert(name, readFile(file));
        }
        return files;
    }
    // Ignores case. The iterator promises no order, so if several folders hold the name, any of
    // them may be returned.
    QString find(const QString& name) const {
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (QFileInfo(file).fileName().compare(name, Qt::CaseInsensitive) == 0)
                return file;
        }
        return {};
    }
    QStringList archiveNames(const QString& zip) const {
        QStringList names;
        EXPECT_TRUE(sys::listZip(zip, names).ok());
        return names;
    }

    QTemporaryDir dir;
    CountingTables tables;
    ui::MessageHandler previous;
    QStringList messages;
    QList<ui::Button> answers;
};

TEST_F(Backup, SaveThenRestoreBringsBackTablesAndSettingsByteForByte) {
    const QMap<QString, QByteArray> before = snapshot();
    ASSERT_FALSE(find("SPIS.DBF").isEmpty());
    // The archive folder is absent at first, so the save has to create it.
    ASSERT_FALSE(QDir(path("arx")).exists());

    ArxBackup(ArxPlace::Reserve, {});
    const QString archive = path("arx/arx_r1.zip");
    const QString shown = "\"" + QDir::toNativeSeparators(archive) + "\"";
    EXPECT_EQ(messages, (QStringList{"Сохранить данные в файл " + shown + " ?",
                                     "Успешное сохранение данных в файле " + shown + " ."}));
    EXPECT_TRUE(QFile::exists(archive));
    EXPECT_FALSE(QFile::exists(path("arx/tmp.zip")));
    // A save closes the tables once and takes them up again.
    EXPECT_EQ(tables.closed, 1);
    EXPECT_EQ(tables.reopened, 1);

    // The data change: a card table rewritten, a reference table lost, the settings edited.
    const QString spis = find("SPIS.DBF");
    // Three kinds of damage: a file with other content, a missing file and edited settings. The
    // restore must mend them all.
    writeFile(spis, "changed");
    const QString firma = find("FIRMA.DBF");
    ASSERT_TRUE(QFile::remove(firma));
    writeFile(path("MELTA.INI"), "[Main]\r\nOtchGod=1\r\n");

    messages.clear();
    EXPECT_TRUE(ArxRestore(ArxPlace::Reserve, {}));
    EXPECT_EQ(messages, (QStringList{"Восстановить данные из каталога диска ?",
                                     "При восстановлении текущие данные будут уничтожены. Начать "
                                     "восстановление?",
                                     "Успешное восстановление данных"}));
    EXPECT_EQ(tables.closed, 2);
    EXPECT_EQ(tables.reopened, 1);  // the program ends instead
    const QMap<QString, QByteArray> after = snapshot();
    EXPECT_EQ(after.keys(), before.keys());
    // Compared inside EXPECT_TRUE, so a failure prints the file name and not the bytes of a whole
    // table.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString();
    // The data as they were before the restore are kept in the first safety copy.
    ASSERT_TRUE(QFile::exists(path("arx/bak0.zip")));
    // FIRMA.DBF was gone when the safety copy was made, so bak0.zip holds one entry fewer than the
    // archive.
    EXPECT_EQ(archiveNames(path("arx/bak0.zip")).size() + 1, archiveNames(archive).size());
}

TEST_F(Backup, ContentTakesTheYearFoldersUpTo2010Only) {
    // 2010 is the last year taken and 2011 the first left out; the text file shows that an
    // accepted folder still gives up its tables alone.
    writeFile(path("work/YEAR1999/SPIS.DBF"), "1999");
    writeFile(path("work/YEAR2010/SPIS.DBF"), "2010");
    writeFile(path("work/YEAR2011/SPIS.DBF"), "2011");
    writeFile(path("work/YEAR2010/notes.txt"), "not a table");
    const QStringList files = ArxContentFiles();
    EXPECT_TRUE(files.contains("work/YEAR1999/SPIS.DBF"));
    EXPECT_TRUE(files.contains("work/YEAR2010/SPIS.DBF"));
    EXPECT_TRUE(files.contains("MELTA.INI"));
    for (const QString& name : files) {
        EXPECT_FALSE(name.contains("YEAR2011")) << name.toStdString();
        EXPECT_TRUE(name == "MELTA.INI" || name.endsWith(".dbf", Qt::CaseInsensitive))
            << name.toStdString();
    }
    EXPECT_EQ(ArxZipData("arx\\x.zip"), sys::ZipWriteFailed);  // no arx folder yet
    QDir().mkpath(path("arx"));
    // The name uses a backslash and is relative to the program folder; the file appears as
    // arx/x.zip there.
    ASSERT_EQ(ArxZipData("arx\\x.zip"), 0);
    // Compares the order of the entries as well as their names.
    EXPECT_EQ(archiveNames(path("arx/x.zip")), files);
}

TEST_F(Backup, RestoreTakesOnlyTheDataEntries) {
    // Letter case and the kind of slash do not matter. A table must lie under tabl, work or ank,
    // and MELTA.INI must lie in the root, so a table in the root and settings inside work are both
    // turned down.
    const struct {
        const char* name;
        bool taken;
    } cases[] = {{"MELTA.INI", true},
                 {"melta.ini", true},
                 {"TABL/SPIS.DBF", true},
                 {"tabl\\firma.dbf", true},
                 {"work/YEAR2004/SPIS.DBF", true},
                 {"WORK/x.DBF", true},
                 {"ANK/ANK.DBF", true},
                 {"TABL/SPR_DOK.NTX", false},
                 {"other/a.dbf", false},
                 {"SPIS.DBF", false},
                 {"work/MELTA.INI", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsArxRestoreEntry(QString::fromLatin1(c.name)), c.taken) << c.name;
}

TEST_F(Backup, ReplacingAnEarlierArchiveAsksAndNoKeepsIt) {
    writeFile(path("arx/arx_r1.zip"), "earlier");
    // The first answer agrees to the save, the second declines to replace the file.
    answers = {ui::Yes, ui::No};
    ArxBackup(ArxPlace::Reserve, {});
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.last().startsWith("Обнаружен ранее сохраненный файл \""));
    EXPECT_TRUE(messages.last().endsWith("\" . Заменить его на новый?"));
    EXPECT_EQ(readFile(path("arx/arx_r1.zip")), "earlier");
    // The tables stay open until the questions are settled.
    EXPECT_EQ(tables.closed, 0);

    messages.clear();
    answers = {ui::No};
    ArxBackup(ArxPlace::Reserve, {});
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(readFile(path("arx/arx_r1.zip")), "earlier");

    // The list of answers is used up by now, so both questions get Yes and the placeholder gives
    // way to a real zip.
    ArxBackup(ArxPlace::Reserve, {});
    EXPECT_TRUE(sys::testZip(path("arx/arx_r1.zip")).ok());
}

TEST_F(Backup, FailedSaveKeepsTheEarlierArchive) {
    // The zip cannot be written (a folder stands in the way) and the target cannot be written.
    writeFile(path("arx/arx_r1.zip"), "earlier");
    // The inner folder makes the obstacle a non-empty directory, which can neither be opened as a
    // file nor be removed by a plain delete.
    QDir().mkpath(path("arx/tmp.zip.part/inner"));
    QDir().mkpath(path("target/rezcopy.zip/inner"));
    const struct {
        ArxPlace place;
        QString folder;
    } cases[] = {{ArxPlace::Reserve, {}}, {ArxPlace::Folder, path("target/")}};
    for (const auto& c : cases) {
        messages.clear();
        // Set anew for each case, so an answer left over from one does not reach the next.
        answers = {ui::Yes, ui::Yes};
        ArxBackup(c.place, c.folder);
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(
            messages.last().startsWith("ВНИМАНИЕ!!!  Отказ при сохранении данных в файле \""))
            << messages.last().toStdString();
    }
    EXPECT_EQ(readFile(path("arx/arx_r1.zip")), "earlier");
    EXPECT_TRUE(QDir(path("target/rezcopy.zip/inner")).exists());
    // Both failed saves still reopened the tables, so the program can go on working.
    EXPECT_EQ(tables.reopened, 2);

    messages.clear();
    // A folder name of blanks counts as none: the notice comes without any question before it.
    ArxBackup(ArxPlace::Folder, "  ");
    EXPECT_EQ(messages, QStringList{"Не указан каталог для архивного файла"});
}

TEST_F(Backup, FloppyMeansFolderAOfTheProgram) {
    ArxBackup(ArxPlace::FloppyA, {});
    EXPECT_TRUE(sys::testZip(path("A/rezcopy.zip")).ok());
    EXPECT_EQ(ArxTargetOf(ArxPlace::FloppyA, {}).fromText, "с дискеты в дисководе А");
    // A closing backslash is taken as the separator, so the archive path does not get a doubled
    // one.
    EXPECT_EQ(ArxTargetOf(ArxPlace::Folder, "/data/copies\\").archive, "/data/copies/rezcopy.zip");
    EXPECT_EQ(ArxTargetOf(ArxPlace::Folder, "/data/copies").fromText, "из каталога /data/copies");
}

TEST_F(Backup, SafetyCopiesRotate) {
    QDir().mkpath(path("arx"));
    EXPECT_EQ(SafetyCopyName(path("arx")), "bak0.zip");
    for (int i = 0; i < 4; ++i)
        writeFile(path(QString("arx/bak%1.zip").arg(i)), "old");
    // Copies 0 to 3 exist, so the next free number is 4.
    EXPECT_EQ(SafetyCopyName(path("arx")), "bak4.zip");
    // The first free name counts, not the number of copies; other names do not count.
    QFile::remove(path("arx/bak1.zip"));
    QFile::remove(path("arx/bak3.zip"));
    writeFile(path("arx/bak.zip"), "other");
    writeFile(path("arx/bak12.zip"), "other");
    // Left are 0 and 2, and the lowest gap is 1. The names bak.zip and bak12.zip lie outside the
    // single-digit series.
    EXPECT_EQ(SafetyCopyName(path("arx")), "bak1.zip");
    // A day back, so that a copy written during the test is newer than all the prepared ones.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < 10; ++i) {
        writeFile(path(QString("arx/bak%1.zip").arg(i)), "old");
        // Setting a file time needs an open file. The content was written and closed before, so no
        // later write moves the time again.
        QFile f(path(QString("arx/bak%1.zip").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // bak6 is the oldest.
        f.setFileTime(base.addSecs(i == 6 ? -3600 : i * 60), QFileDevice::FileModificationTime);
    }
    // All ten names are taken, so the oldest file is chosen: bak6 lies an hour before the base,
    // the others 0 to 9 minutes after it.
    EXPECT_EQ(SafetyCopyName(path("arx")), "bak6.zip");

    // A restore overwrites that one and leaves the rest.
    ArxBackup(ArxPlace::Reserve, {});
    EXPECT_TRUE(ArxRestore(ArxPlace::Reserve, {}));
    EXPECT_TRUE(sys::testZip(path("arx/bak6.zip")).ok());
    for (int i = 0; i < 10; ++i)
        if (i != 6) {
            EXPECT_EQ(readFile(path(QString("arx/bak%1.zip").arg(i))), "old") << i;
        }
    // bak6 has just been rewritten and is now the newest, which leaves bak0, at the base time
    // itself, as the oldest.
    EXPECT_EQ(SafetyCopyName(path("arx")), "bak0.zip");
}

TEST_F(Backup, AnsweringNoToDestroyingStillEndsTheProgram) {
    ArxBackup(ArxPlace::Reserve, {});
    const auto before = snapshot();
    messages.clear();
    answers = {ui::Yes, ui::No};
    // The result says whether the program has to end, not whether data were restored: here it is
    // true although nothing changed.
    EXPECT_TRUE(ArxRestore(ArxPlace::Reserve, {}));
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFile::exists(path("arx/bak0.zip")));

    messages.clear();
    // No to the first question returns false, and the program carries on.
    answers = {ui::No};
    EXPECT_FALSE(ArxRestore(ArxPlace::Reserve, {}));
    EXPECT_EQ(messages.size(), 1);

    messages.clear();
    // With no answers listed the question gets Yes; the missing archive then gives a notice, and
    // the program may go on.
    EXPECT_FALSE(ArxRestore(ArxPlace::Folder, path("nowhere")));
    EXPECT_EQ(messages, (QStringList{"Восстановить данные из каталога " + path("nowhere") + " ?",
                                     "НЕТ архивного файла"}));
}

// A broken archive and one whose names leave the folder: refused, nothing deleted.
TEST_F(Backup, BadArchivesAreRefusedAndTheDataStay) {
    ArxBackup(ArxPlace::Reserve, {});
    QByteArray damaged = readFile(path("arx/arx_r1.zip"));
    // Flips bits in 64 bytes a third of the way in, away from the directory that a zip keeps at
    // its end. XOR with a nonzero value changes every byte it touches.
    for (int i = damaged.size() / 3; i < damaged.size() / 3 + 64; ++i)
        damaged[i] = char(damaged[i] ^ 0x33);
    writeFile(path("damaged/rezcopy.zip"), damaged);

    {
        int error = 0;
        QDir().mkpath(path("escaping"));
        zip_t* za = zip_open(QFile::encodeName(path("escaping/rezcopy.zip")).constData(),
                             ZIP_CREATE, &error);
        ASSERT_NE(za, nullptr);
        // libzip reads the buffers when zip_close runs, so they have to live until then; the 0 as
        // last argument of zip_source_buffer leaves their ownership here.
        static const char good[] = "[Main]\r\n";
        static const char evil[] = "evil";
        zip_file_add(za, "MELTA.INI", zip_source_buffer(za, good, sizeof good - 1, 0), 0);
        // From the program folder the path goes into work, back out and one level higher, which is
        // the ../evil.dbf looked for below.
        zip_file_add(za, "work/../../evil.dbf", zip_source_buffer(za, evil, sizeof evil - 1, 0), 0);
        ASSERT_EQ(zip_close(za), 0);
    }
    writeFile(path("junk/rezcopy.zip"), "no zip");

    const auto before = snapshot();
    for (const char* folder : {"damaged", "escaping", "junk"}) {
        SCOPED_TRACE(folder);
        messages.clear();
        // A failed restore also returns true: the program ends after it.
        EXPECT_TRUE(ArxRestore(ArxPlace::Folder, path(folder)));
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.last().startsWith("ВНИМАНИЕ! НЕудачное восстановление данных"))
            << messages.last().toStdString();
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(QFile::exists(dir.filePath("../evil.dbf")));
    }
}

TEST_F(Backup, WindowFolderChoiceAndItsEnabledState) {
    TFormArx form;
    EXPECT_EQ(form.windowTitle(), "Резервное копирование");
    EXPECT_TRUE(form.RadioButton3->isChecked());
    EXPECT_EQ(form.place(), ArxPlace::Reserve);
    EXPECT_FALSE(form.DirectoryEditArx->isEnabled());
    // Folder comes twice, reached from both other choices, so the edit field is seen turning on,
    // off, on and off again.
    const struct {
        QRadioButton* radio;
        ArxPlace place;
        bool editable;
    } cases[] = {{form.RadioButtonB, ArxPlace::Folder, true},
                 {form.RadioButtonA, ArxPlace::FloppyA, false},
                 {form.RadioButtonB, ArxPlace::Folder, true},
                 {form.RadioButton3, ArxPlace::Reserve, false}};
    for (const auto& c : cases) {
        c.radio->click();
        EXPECT_EQ(form.place(), c.place);
        EXPECT_EQ(form.DirectoryEditArx->isEnabled(), c.editable);
        // The field takes the button colour while it cannot be edited, which is checked apart from
        // its enabled state.
        EXPECT_EQ(form.DirectoryEditArx->palette().color(QPalette::Base),
                  form.palette().color(c.editable ? QPalette::Base : QPalette::Button));
    }

    // "Восстановить" with the destroying question answered No: the program has to end.
    form.RadioButtonB->click();
    form.DirectoryEditArx->setText(path("arx"));
    ArxBackup(ArxPlace::Reserve, {});
    // A restore from a chosen folder looks for rezcopy.zip, so the reserve archive is copied under
    // that name.
    QFile::copy(path("arx/arx_r1.zip"), path("arx/rezcopy.zip"));
    answers = {ui::Yes, ui::No};
    form.Button2->click();
    EXPECT_TRUE(form.endProgram());
}

}  // namespace

namespace {

// An archive of the given members (name, bytes) at path.
void writeArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& members) {
    QDir().mkpath(QFileInfo(path).path());
    int error = 0;
    // Truncation lets the callers write one case after another to the same path without keeping
    // old members.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, bytes] : members) {
        // The 1 passed to zip_source_buffer hands the copy to libzip, which releases it with free,
        // hence malloc. The extra byte keeps the request above zero for an empty member.
        char* copy = static_cast<char*>(malloc(size_t(bytes.size()) + 1));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_file_add(za, name.constData(),
                     zip_source_buffer(za, copy, zip_uint64_t(bytes.size()), 1), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

}  // namespace

// Archives that would empty the folder or put a non-table in a table's place: refused before
// anything is touched.
TEST_F(Backup, ArchivesWithoutCardsOrWithNonTablesAreRefused) {
    ArxBackup(ArxPlace::Reserve, {});
    const QByteArray spis = readFile(find("SPIS.DBF"));
    const QByteArray ini = "[Main]\r\nOtchGod=6\r\n";
    // Each case has one defect: no card table, text under a table's name, a file of no bytes, a
    // real table short of its last 7 bytes, and a good table beside a file that does not belong.
    const struct {
        const char* name;
        QList<QPair<QByteArray, QByteArray>> members;
    } cases[] = {
        {"settings only", {{"MELTA.INI", ini}}},
        {"text as table", {{"MELTA.INI", ini}, {"work/YEAR2004/SPIS.DBF", "not a table at all"}}},
        {"empty table", {{"work/YEAR2004/SPIS.DBF", ""}}},
        {"cut table", {{"work/YEAR2004/SPIS.DBF", spis.left(spis.size() - 7)}}},
        {"foreign file", {{"work/YEAR2004/SPIS.DBF", spis}, {"notes/readme.txt", "hello"}}},
    };
    const auto before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeArchive(path("in/rezcopy.zip"), c.members);
        messages.clear();
        EXPECT_TRUE(ArxRestore(ArxPlace::Folder, path("in")));
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.last().startsWith("ВНИМАНИЕ! НЕудачное восстановление данных"))
            << messages.last().toStdString();
        EXPECT_EQ(snapshot(), before);
        // The folder where entries are unpacked for checking must be gone after a refusal too.
        EXPECT_FALSE(QDir(RestoreStage::stageFolder(dir.path())).exists());
    }
}

// A write error at any point of the restore, or a full disk: the folder stays as it was and
// the message says why.
TEST_F(Backup, WriteFaultsDuringRestoreLeaveTheFolderAsItWas) {
    namespace fault = xbase::io::fault;
    ArxBackup(ArxPlace::Reserve, {});
    // A valid table with other content makes the folder differ from the archive; otherwise a
    // restore left half done could pass for an untouched folder.
    writeFile(find("FIRMA.DBF"), readFile(find("SHOP.DBF")));
    const auto before = snapshot();
    bool finished = false;
    // Fails the first write, then the second and so on, until a restore needs fewer writes than
    // nth and succeeds. 400 is just a stop for the loop.
    for (int nth = 1; nth <= 400 && !finished; ++nth) {
        messages.clear();
        // Odd rounds report an input/output error and even ones a full disk, and the message must
        // name the matching cause.
        fault::arm(fault::Kind::Write, nth, nth % 2 ? EIO : ENOSPC);
        EXPECT_TRUE(ArxRestore(ArxPlace::Reserve, {}));
        // Read before disarming, while the count still belongs to this restore.
        const int seen = fault::seen(fault::Kind::Write);
        fault::disarm();
        if (messages.last() == "Успешное восстановление данных") {
            // If a restore took 57 writes, round 58 would succeed with 57 seen. Success with seen
            // at nth or above means that a failed write was passed over.
            EXPECT_LT(seen, nth) << "a write error was reported as success";
            finished = true;
            break;
        }
        // This also makes the next round start from the same state.
        EXPECT_EQ(snapshot(), before) << nth;
        // A failed write must not be blamed on the archive.
        EXPECT_FALSE(messages.last().contains("Архив поврежден")) << messages.last().toStdString();
        EXPECT_TRUE(
            messages.last().contains(nth % 2 ? "Ошибка ввода-вывода" : "Недостаточно места"))
            << messages.last().toStdString();
        EXPECT_FALSE(QDir(RestoreStage::stageFolder(dir.path())).exists());
    }
    EXPECT_TRUE(finished);
}

// A program with the cards open: the restore is refused and names the table; the program's
// later post lands in the table.
TEST_F(Backup, TableOpenElsewhereRefusesTheRestoreAndKeepsItsPosts) {
    ArxBackup(ArxPlace::Reserve, {});
    const QString spis = find("SPIS.DBF");
    int cards = 0;
    {
        // The inner block closes this table before the holder opens it.
        xbase::Table t;
        t.open(spis, xbase::OpenMode::ReadOnly);
        cards = int(t.liveCount());
    }
    melta::test::TableHolder holder(spis);
    const auto before = snapshot();
    messages.clear();
    EXPECT_TRUE(ArxRestore(ArxPlace::Reserve, {}));
    EXPECT_TRUE(messages.last().contains("SPIS.DBF открыт другой программой"))
        << messages.last().toStdString();
    // Compared before finish, because finish is what adds the holder's record.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(holder.finish(), 0);
    xbase::Table t;
    t.open(spis, xbase::OpenMode::ReadOnly);
    // One card more than before: the refused restore neither replaced the file under the holder
    // nor lost its record.
    EXPECT_EQ(int(t.liveCount()), cards + 1);
}

// A restore killed at many moments: the next start finishes it or undoes it, never half.
TEST_F(Backup, KilledRestoreIsFinishedOrUndoneAtTheNextStart) {
    ArxBackup(ArxPlace::Reserve, {});
    const auto archived = snapshot();
    // Two files differ from the archive, so a mixture, such as the old table with the new
    // settings, equals neither snapshot.
    writeFile(find("FIRMA.DBF"), readFile(find("SHOP.DBF")));
    writeFile(path("MELTA.INI"), "[Main]\r\nOtchGod=6\r\nOtst=3\r\n");
    const auto changed = snapshot();
    int finished = 0, undone = 0;
    // From a kill right after the start to half a second, meant to be long enough for the restore
    // to complete.
    for (int delayUs :
         {0, 1000, 3000, 6000, 9000, 12000, 15000, 18000, 22000, 26000, 30000, 40000, 500000}) {
        SCOPED_TRACE(delayUs);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child works with RestoreStage directly, so no question is involved. It leaves by
        // _exit, which skips the exit handlers and output buffers inherited from the test process.
        if (child == 0) {
            RestoreStage stage(dir.path());
            QString error;
            const bool ok = stage.check(path("arx/arx_r1.zip")).ok() &&
                            stage.stage(path("arx/arx_r1.zip")).ok() && stage.commit(error);
            _exit(ok ? 0 : 1);
        }
        usleep(useconds_t(delayUs));
        // A child that has already ended keeps its process number until waitpid, so the signal
        // cannot reach another process.
        kill(child, SIGKILL);
        // Waits until the child is really gone; otherwise it might still write during the
        // clean-up.
        waitpid(child, nullptr, 0);
        // Plays the part of the next start, which has to complete or roll back what the child
        // left.
        CleanTemporaryFiles();
        EXPECT_FALSE(QDir(RestoreStage::stageFolder(dir.path())).exists());
        const auto now = snapshot();
        if (now == archived) {
            ++finished;
        } else {
            EXPECT_EQ(now, changed) << "half a restore";
            ++undone;
        }
        // Puts the changed files back, so that the next delay begins from the same folder.
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            writeFile(dir.filePath(it.key()), it.value());
    }
    // Both outcomes must have occurred, or the delays would have tried one side of the commit
    // alone.
    EXPECT_GT(finished, 0);
    EXPECT_GT(undone, 0);
}
