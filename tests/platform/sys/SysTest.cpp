/*
 * Runs path lookup, masks, tree search, copying and child processes against real files and
 * programs. The fixture makes a temporary folder the program folder, so relative Windows names
 * resolve inside it, and drops that setting after the test. The setting is shared by the whole
 * process, so a test that changes it has to put it back.
 */
#include "platform/sys/FileMask.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace melta::sys {
namespace {

// Parent folders are made first because opening a QFile does not create them. A failed ASSERT here
// ends the helper, not the test that called it.
void touch(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The marker tells a file that can't be opened from an empty one.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class SysTest : public ::testing::Test {
protected:
    void SetUp() override { setProgramFolder(dir.path()); }
    // A null string brings back the default, the executable's own folder.
    void TearDown() override { setProgramFolder(QString()); }
    QString at(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
    QTemporaryDir dir;
};

TEST(ProgramFolderTest, IsTheExecutablesFolderUnlessSet) {
    // On Linux /proc/self/exe links to the running program. Sections 0 to -2 drop the last part,
    // the file name.
    EXPECT_EQ(programFolder(), QFileInfo(QStringLiteral("/proc/self/exe"))
                                   .symLinkTarget()
                                   .section(QLatin1Char('/'), 0, -2));
    // A trailing slash is not kept.
    setProgramFolder(QStringLiteral("/tmp/x/"));
    EXPECT_EQ(programFolder(), QStringLiteral("/tmp/x"));
    setProgramFolder(QString());
}

TEST_F(SysTest, WindowsNamesFindFilesInAnyLetterCase) {
    touch(at(QStringLiteral("Tabl/SPR_DOK.NTX")));
    touch(at(QStringLiteral("work/Year2004/spis.dbf")));
    touch(at(QStringLiteral("kladr/K_Punkt.ntx")));
    touch(at(QStringLiteral("Анкеты/Иванов.txt")));
    struct Case {
        const char* name;
        const char* path;  // relative to the program folder
    };
    // Parts that exist take their spelling on disk; from the first missing part on, the name stays
    // as given, so TABL\New.dbf becomes Tabl/New.dbf. A closing separator is kept, ".." is folded
    // away, and drive a: maps to the folder A under the program folder.
    const Case cases[] = {
        {"tabl\\spr_dok.ntx", "Tabl/SPR_DOK.NTX"},
        {"work\\YEAR2004\\", "work/Year2004/"},
        {"Work\\year2004\\SPIS.DBF", "work/Year2004/spis.dbf"},
        {"work\\YEAR2005\\SPIS.DBF", "work/YEAR2005/SPIS.DBF"},  // new: spelled as given
        {"TABL\\New.dbf", "Tabl/New.dbf"},
        {"kladr/k_punkt.NTX", "kladr/K_Punkt.ntx"},
        {"a:\\", "A/"},
        {"АНКЕТЫ\\ИВАНОВ.TXT", "Анкеты/Иванов.txt"},
        {"work\\..\\tabl\\spr_dok.ntx", "Tabl/SPR_DOK.NTX"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolvePath(QString::fromUtf8(c.name)), at(QString::fromUtf8(c.path))) << c.name;
    }
    // With two arguments the first is the base folder, and its own letter case is corrected too.
    EXPECT_EQ(resolvePath(at(QStringLiteral("WORK")), QStringLiteral("YEAR2004\\Spis.Dbf")),
              at(QStringLiteral("work/Year2004/spis.dbf")));
    // Absolute paths are matched to the disk in the same way.
    EXPECT_EQ(resolvePath(at(QStringLiteral("TABL/spr_dok.ntx"))),
              at(QStringLiteral("Tabl/SPR_DOK.NTX")));
    EXPECT_TRUE(pathExists(QStringLiteral("TABL\\SPR_DOK.ntx")));
    EXPECT_FALSE(pathExists(QStringLiteral("tabl\\short.ntx")));
}

TEST(FileMaskTest, WindowsMasks) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // Case is ignored, Cyrillic included. "*.*" also takes a name without a dot, "?" needs exactly
    // one character, "*" may match nothing, "[!ks]" excludes the set, and a bracket that is not
    // closed stands for itself.
    const Case cases[] = {
        {"KLADR.DBF", "kladr.dbf", true},
        {"kladr.dbf", "KLADR.DBF", true},
        {"checkpsn.exe", "CheckPSN.exe", true},
        {"SPIS.DBF", "*.DBF", true},
        {"SPIS.NTX", "*.DBF", false},
        {"README", "*.*", true},
        {"spis.dbf", "?pis.dbf", true},
        {"pis.dbf", "?pis.dbf", false},
        {"k_punkt.ntx", "[ks]*.ntx", true},
        {"short.ntx", "[KS]*.NTX", true},
        {"vid_dox.ntx", "[ks]*.ntx", false},
        {"vid_dox.ntx", "[!ks]*.ntx", true},
        {"zspi0401.dbf", "zspi[0-9][0-9]01.dbf", true},
        {"zspiAB01.dbf", "zspi[0-9][0-9]01.dbf", false},
        {"a[b", "a[b", true},
        {"ab", "a*b*", true},
        {"Ёлка.txt", "ё*.TXT", true},
        {"", "*", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.match)
            << c.name << " / " << c.mask;
    }
}

TEST_F(SysTest, FindFilesRecWalksTheTreeSkippingDotFolders) {
    touch(at(QStringLiteral("base/KLADR.DBF")));
    touch(at(QStringLiteral("base/sub/Kladr.dbf")));
    touch(at(QStringLiteral("base/sub/deeper/kladr.DBF")));
    touch(at(QStringLiteral("base/sub/kladr.ntx")));
    touch(at(QStringLiteral("base/.cache/kladr.dbf")));
    touch(at(QStringLiteral("base/.kladr.dbf")));
    // The link leads back to base, so following it would list the same files again, without end.
    ASSERT_TRUE(QFile::link(at(QStringLiteral("base")), at(QStringLiteral("base/sub/loop"))));
    QStringList found;
    findFilesRec(at(QStringLiteral("BASE")), QStringLiteral("kladr.dbf"), found);
    // The order counts: a folder's own files come before those of its subfolders.
    EXPECT_EQ(found, (QStringList{at(QStringLiteral("base/KLADR.DBF")),
                                  at(QStringLiteral("base/sub/Kladr.dbf")),
                                  at(QStringLiteral("base/sub/deeper/kladr.DBF"))}));
    found.clear();
    findFilesRec(at(QStringLiteral("base/sub")), QStringLiteral("[k]*.[n]tx"), found);
    EXPECT_EQ(found, QStringList{at(QStringLiteral("base/sub/kladr.ntx"))});
    // A missing start folder adds nothing, and what the list already held stays.
    found = QStringList{QStringLiteral("kept")};
    findFilesRec(at(QStringLiteral("missing")), QStringLiteral("*.*"), found);
    EXPECT_EQ(found, QStringList{QStringLiteral("kept")});
}

TEST_F(SysTest, CopyFileOverReplacesTheTargetOrLeavesIt) {
    touch(at(QStringLiteral("PRIMER/tabl/SPR.DBF")), "new contents");
    touch(at(QStringLiteral("tabl/spr.dbf")), "old");
    EXPECT_TRUE(
        copyFileOver(QStringLiteral("primer\\tabl\\spr.dbf"), QStringLiteral("TABL\\SPR.DBF")));
    EXPECT_EQ(readBytes(at(QStringLiteral("tabl/spr.dbf"))), "new contents");
    // Here the target does not exist yet, so the copy creates it.
    EXPECT_TRUE(
        copyFileOver(QStringLiteral("primer\\tabl\\spr.dbf"), QStringLiteral("tabl\\copy.dbf")));
    EXPECT_EQ(readBytes(at(QStringLiteral("tabl/copy.dbf"))), "new contents");
    // A missing source and a missing target folder both fail; the folder is not created for the
    // caller.
    EXPECT_FALSE(copyFileOver(QStringLiteral("primer\\none.dbf"), QStringLiteral("tabl\\spr.dbf")));
    EXPECT_FALSE(
        copyFileOver(QStringLiteral("primer\\tabl\\spr.dbf"), QStringLiteral("nofolder\\x.dbf")));
    // The failed copy onto this file must not have emptied or removed it.
    EXPECT_EQ(readBytes(at(QStringLiteral("tabl/spr.dbf"))), "new contents");
    EXPECT_EQ(QDir(at(QStringLiteral("tabl"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("copy.dbf"), QStringLiteral("spr.dbf")}));
}

TEST_F(SysTest, RunProgramWaitOfAMissingProgramStartsNothing) {
    ProcessStatus status;
    EXPECT_FALSE(
        runProgramWait(QStringLiteral("Blank_04"), {QStringLiteral("AVESN")}, QString(), &status));
    EXPECT_FALSE(status.started);
    EXPECT_FALSE(status.error.isEmpty());
}

TEST_F(SysTest, RunProgramWaitWaitsForTheEndAndPassesArgumentsAsTheyAre) {
    // The script sleeps before it writes, so a call that returned early would find no files and no
    // exit code 3.
    touch(at(QStringLiteral("Child")),
          "#!/bin/sh\nsleep 0.3\npwd > where.txt\nprintf %s \"$1\" > arg.txt\nexit 3\n");
    QFile::setPermissions(at(QStringLiteral("Child")), QFile::ReadOwner | QFile::ExeOwner);
    // Had a shell seen this argument, it would have split it at the blank and created the file
    // "hacked".
    const QString tricky = QStringLiteral("a b;$(touch hacked) `x` *");
    ProcessStatus status;
    // True means that the program ran, not that it succeeded: the exit code here is 3. The
    // lower-case name also has to find the file Child.
    ASSERT_TRUE(runProgramWait(QStringLiteral("child"), {tricky}, dir.path(), &status));
    EXPECT_TRUE(status.started);
    EXPECT_EQ(status.exitCode, 3);
    EXPECT_FALSE(status.crashed);
    // pwd ends its output with a newline, hence the trimming.
    EXPECT_EQ(readBytes(at(QStringLiteral("where.txt"))).trimmed(), QFile::encodeName(dir.path()));
    EXPECT_EQ(QString::fromUtf8(readBytes(at(QStringLiteral("arg.txt")))), tricky);
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("hacked"))));

    // The shell kills itself with a signal. That still counts as a run, but is reported through
    // crashed.
    ASSERT_TRUE(runProgramWait(QStringLiteral("/bin/sh"),
                               {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, QString(),
                               &status));
    EXPECT_TRUE(status.crashed);
}

}  // namespace
}  // namespace melta::sys
