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

QString builtProgram() {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(self).absolutePath() + QStringLiteral("/melta_44");
}

// Puts the program into the folder (a hard link, a copy where none can be made).
bool placeProgram(const QString& folder) {
    const QString target = folder + QStringLiteral("/melta_44");
    if (::link(QFile::encodeName(builtProgram()).constData(),
               QFile::encodeName(target).constData()) == 0)
        return true;
    return QFile::copy(builtProgram(), target);
}

QString runSelfTest(const QString& folder, int* exitCode) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MELTA_44_SELFTEST"), QStringLiteral("begin"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::tempPath());  // the program finds its folder by itself
    p.start(folder + QStringLiteral("/melta_44"), {});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(ProgramRun, OpensTheMainWindowOnTheSampleFolder) {
    ASSERT_TRUE(QFileInfo(builtProgram()).isExecutable()) << builtProgram().toStdString();
    QTemporaryDir dir;
    melta::demo::buildDemoFolder(dir.path());
    ASSERT_TRUE(placeProgram(dir.path()));
    int code = 0;
    const QString out = runSelfTest(dir.path(), &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("start: enabled"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("year: Отчетный год 2004"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("rows: 30"))) << out.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("MELTA.INI"))));
}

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
