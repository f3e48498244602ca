// The built melta_44 started in a program folder of its own: the start dialog, "Начать
// работу", the main window over the sample folder, closed again.
#include "demo/DemoFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Found beside the running test binary, not through the working directory, so the tests can be
// started from anywhere.
QString builtProgram() {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(self).absolutePath() + QStringLiteral("/melta_44");
}

// Puts the program into the folder (a hard link, a copy where none can be made).
bool placeProgram(const QString& folder) {
    // The program has to lie in the folder itself, as it finds its data by its own place. A
    // symbolic link would not do for that on Linux, where /proc/self/exe gives the target of the
    // link.
    const QString target = folder + QStringLiteral("/melta_44");
    if (::link(QFile::encodeName(builtProgram()).constData(),
               QFile::encodeName(target).constData()) == 0)
        return true;
    return QFile::copy(builtProgram(), target);
}

// Runs the placed program with the self-test "begin" and returns what it printed. The exit code
// becomes -1 after a crash or a kill, so such a run cannot pass for a normal end with 0.
QString runSelfTest(const QString& folder, int* exitCode) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MELTA_44_SELFTEST"), QStringLiteral("begin"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::tempPath());  // the program finds its folder by itself
    p.start(folder + QStringLiteral("/melta_44"), {});
    // After a minute the process is killed and waited for, so the output read below is complete
    // and the folder is no longer in use when the test goes on.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(ProgramRun, OpensTheMainWindowOnTheSampleFolder) {
    // Stops with the path in the message if the program was not built, instead of failing later on
    // empty output.
    ASSERT_TRUE(QFileInfo(builtProgram()).isExecutable()) << builtProgram().toStdString();
    QTemporaryDir dir;
    melta::demo::buildDemoFolder(dir.path());
    ASSERT_TRUE(placeProgram(dir.path()));
    int code = 0;
    const QString out = runSelfTest(dir.path(), &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("start: enabled"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("year: Отчетный год 2004"))) << out.toStdString();
    // The number of cards in the sample; it shows that the main window opened over the tables of
    // this folder.
    EXPECT_TRUE(out.contains(QStringLiteral("rows: 30"))) << out.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("MELTA.INI"))));
}

// Removing one index file is enough to disable the start. The program must still end normally with
// 0, and no "main: " line may appear, as the main window is not reached.
TEST(ProgramRun, BeginIsDisabledWithoutTheIndexFiles) {
    QTemporaryDir dir;
    melta::demo::buildDemoFolder(dir.path());
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("tabl/spr_dok.ntx"))));
    ASSERT_TRUE(placeProgram(dir.path()));
    int code = 0;
    const QString out = runSelfTest(dir.path(), &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(out.contains(QStringLiteral("start: disabled"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("main: ")));
}

// A restore cut short after its journal is finished when the program starts; a stage without
// a journal is only removed.
TEST(ProgramRun, StartFinishesARestoreCutShortAfterItsJournal) {
    // The two passes share one folder, so what the first leaves behind is the start of the second.
    QTemporaryDir dir;
    melta::demo::buildDemoFolder(dir.path());
    ASSERT_TRUE(placeProgram(dir.path()));
    QDir().mkpath(dir.filePath(QStringLiteral("work/YEAR2003")));
    // A second copy of the cards serves as the file that the journal orders to be deleted; the
    // cards of 2004 must survive both passes.
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("work/YEAR2004/SPIS.DBF")),
                            dir.filePath(QStringLiteral("work/YEAR2003/SPIS.DBF"))));
    const QByteArray cards = [&] {
        QFile f(dir.filePath(QStringLiteral("work/YEAR2004/SPIS.DBF")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The order matters: the pass without a journal must leave the 2003 file alone, and the pass
    // with one deletes it. The other way round the file would already be gone when its presence is
    // expected.
    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal);
        const QString stage = dir.filePath(QStringLiteral("arx/restore"));
        QDir().mkpath(stage + QStringLiteral("/files"));
        // The half-written file stands for an unfinished unpacking. No journal line mentions it,
        // so it goes away together with the stage.
        QFile staged(stage + QStringLiteral("/files/0"));
        ASSERT_TRUE(staged.open(QIODevice::WriteOnly));
        staged.write("half");
        staged.close();
        if (journal) {
            // The file object ends with this block, which flushes and closes the journal before
            // the program starts.
            QFile f(stage + QStringLiteral("/JOURNAL"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // D followed by a path relative to the program folder tells the start to delete that
            // file.
            f.write("D work/YEAR2003/SPIS.DBF\n");
        }
        int code = 0;
        const QString out = runSelfTest(dir.path(), &code);
        EXPECT_EQ(code, 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("rows: 30"))) << out.toStdString();
        // The stage is gone in both passes, whether it was carried out or thrown away.
        EXPECT_FALSE(QFileInfo::exists(stage));
        // Present after the pass without a journal, absent after the pass with one.
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QStringLiteral("work/YEAR2003/SPIS.DBF"))),
                  !journal);
        QFile f(dir.filePath(QStringLiteral("work/YEAR2004/SPIS.DBF")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The cards in use are compared by size with the bytes read before the first pass.
        EXPECT_EQ(f.readAll().size(), cards.size());
    }
}
