/*
 * Builds a temporary copy of the sample's working folder, starts the built programs in it as
 * separate processes and gathers what they leave behind. The constructor fills the folder, tests
 * then adjust its settings or files, and both public run methods pass through one private run that
 * writes the answer script, sets the environment and returns exit code, output and log. The folder
 * outlives a single run, so a later run sees what an earlier one changed. The free functions check
 * the results against kept files or expected window lines.
 */
#include "ProgramFolder.h"

#include "demo/DemoFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

#include <gtest/gtest.h>

namespace melta::test {
namespace {

QString builtFolder() {
    // The link names the running test binary, so the programs must be built into the same folder
    // as the tests.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

void placeProgram(const QString& folder, const QString& name) {
    const QString source = builtFolder() + QLatin1Char('/') + name;
    const QString target = folder + QLatin1Char('/') + name;
    // A hard link keeps the program's own path inside this folder; through a symbolic link
    // /proc/self/exe would lead back to the build folder. Hard links cannot cross file systems,
    // hence the copy.
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        ASSERT_TRUE(QFile::copy(source, target)) << name.toStdString();
    }
}

}  // namespace

QStringList ProgramRun::lines(const QString& prefix) const {
    QStringList out;
    // The prefix is cut off: "written: abc" asked for with "written: " gives "abc".
    for (const QString& line : log)
        if (line.startsWith(prefix))
            out << line.mid(prefix.size());
    return out;
}

ProgramFolder::ProgramFolder() {
    demo::buildDemoFolder(dir_.path());
    for (const char* name : {"melta_44", "Blank_04", "libMl04_Dll.so"})
        placeProgram(dir_.path(), QString::fromLatin1(name));
}

void ProgramFolder::setIni(const QString& section, const QString& key, const QString& value) {
    ini::IniFile ini(sys::resolvePath(dir_.path(), QStringLiteral("MELTA.INI")));
    ini.writeString(section, key, value);
}

void ProgramFolder::standInViewer() {
    QFile f(file(QStringLiteral("Viewrep")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > viewer-args.txt\ncp \"$1\" viewer.frp\n");
    f.close();
    // A newly created file has no execute bit, and without it the script could not be started.
    f.setPermissions(f.permissions() | QFile::ExeOwner);
}

ProgramRun ProgramFolder::runBlank(const QStringList& arguments, const QString& script) {
    return run(QStringLiteral("Blank_04"), arguments, script, {});
}

ProgramRun ProgramFolder::runMain(const QString& item, const QString& script) {
    return run(QStringLiteral("melta_44"), {}, script, item);
}

ProgramRun ProgramFolder::run(const QString& program, const QStringList& arguments,
                              const QString& script, const QString& item) {
    const QString scriptPath = file(QStringLiteral("answers.txt"));
    // Otherwise a run that writes no log would return the previous run's.
    QFile::remove(scriptPath + QStringLiteral(".log"));
    QFile s(scriptPath);
    if (s.open(QIODevice::WriteOnly | QIODevice::Truncate))
        s.write(script.toUtf8());
    s.close();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MELTA_BLANK04_SCRIPT"), scriptPath);
    if (program == QStringLiteral("melta_44")) {
        env.insert(QStringLiteral("MELTA_44_SELFTEST"), QStringLiteral("begin"));
        env.insert(QStringLiteral("MELTA_44_SELFTEST_ITEM"), item);
    }
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::tempPath());  // the programs find their folder by themselves
    p.start(file(program), arguments);
    ProgramRun run;
    // Three minutes; a program that fails to start also lands here and keeps exit code -1.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        run.exitCode = p.exitCode();
    }
    run.output = QString::fromUtf8(p.readAllStandardOutput());
    run.log = QString::fromUtf8(ReadFile(scriptPath + QStringLiteral(".log")))
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ExpectKept(const QString& path, const QString& keptPath) {
    QByteArray actual = ReadFile(path);
    const QByteArray expected = ReadFile(keptPath);
    ASSERT_FALSE(actual.isEmpty()) << "no file " << path.toStdString();
    ASSERT_FALSE(expected.isEmpty()) << keptPath.toStdString();
    const qsizetype end = actual.indexOf("\r\n");
    const qsizetype keptEnd = expected.indexOf("\r\n");
    ASSERT_EQ(end, keptEnd);
    // Also rejects two files without a line end, where both positions are -1 and compare equal.
    ASSERT_GE(end, 14);
    // With the line end at 30, bytes 16 to 29 are replaced.
    actual.replace(end - 14, 14, expected.mid(keptEnd - 14, 14));
    if (actual == expected)
        return;
    // The saved output already carries the kept stamp, so a diff shows only real differences.
    const QString out = QDir::tempPath() + QStringLiteral("/e2e-") + QFileInfo(keptPath).fileName();
    QFile file(out);
    if (file.open(QIODevice::WriteOnly))
        file.write(actual);
    ADD_FAILURE() << QFileInfo(keptPath).fileName().toStdString() << " differs; the output is in "
                  << out.toStdString();
}

void ExpectItemWindows(ProgramFolder& folder, std::initializer_list<ItemWindow> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const ProgramRun run = folder.runMain(QString::fromLatin1(c.item), {});
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        const QStringList windows =
            run.output.split(QLatin1Char('\n')).filter(QStringLiteral("window: "));
        // Comparing whole lists makes a second window fail as well as a missing one.
        EXPECT_EQ(windows, QStringList{QString::fromUtf8(c.window)}) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("rows: 30"))) << run.output.toStdString();
    }
}

}  // namespace melta::test
