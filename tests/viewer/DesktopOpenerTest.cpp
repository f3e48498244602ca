// The desktop opener with stand-ins for xdg-mime and xdg-open on the PATH.
#include "viewer/DesktopOpener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using melta::viewer::DesktopOpener;

namespace {

// Replaces PATH with an empty temporary folder for each test, so the opener finds just the scripts
// a test puts there with tool(). TearDown puts the old PATH back, since the environment is shared
// by the whole process.
class Opener : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tools.isValid());
        path = qgetenv("PATH");
        qputenv("PATH", tools.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", path); }

    void tool(const QString& name, const QByteArray& body) {
        QFile file(tools.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The shell is named by its full path and the bodies use shell built-ins alone, so the
        // scripts run although PATH holds no system folder.
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // What the stand-in xdg-open was given, once it has run.
    QString opened() {
        QFile file(tools.filePath("opened.txt"));
        // The script may still be running when open() returns, so this waits up to 100 x 20 ms,
        // about two seconds. If the file never appears the result is an empty string.
        for (int i = 0; i < 100 && !file.exists(); ++i) {
            QThread::msleep(20);
        }
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed()
                                              : QString();
    }

    QTemporaryDir tools;
    QByteArray path;
};

}  // namespace

TEST_F(Opener, NoOpenerOnTheSystemMeansNoApplication) {
    EXPECT_EQ(DesktopOpener().open("/tmp/x.rtf"), DesktopOpener::Result::NoApplication);
}

TEST_F(Opener, TypeWithoutADefaultProgramMeansNoApplication) {
    // The query succeeds but prints no program name. xdg-open is present, so its absence cannot
    // explain the result.
    tool("xdg-mime", "exit 0");
    tool("xdg-open", "echo \"$1\" > " + tools.filePath("opened.txt").toLocal8Bit());
    EXPECT_EQ(DesktopOpener().open("/tmp/x.rtf"), DesktopOpener::Result::NoApplication);
}

TEST_F(Opener, FileIsHandedToTheOpenerAsOneArgument) {
    tool("xdg-mime", "echo writer.desktop");
    tool("xdg-open", "echo \"$1\" > " + tools.filePath("opened.txt").toLocal8Bit());
    // Blanks, a semicolon and $(id) would split or change the name if it passed through a shell;
    // $1 must hold it whole.
    const QString file = tools.filePath("frWord; rm -rf x $(id).rtf");
    EXPECT_EQ(DesktopOpener().open(file), DesktopOpener::Result::Opened);
    EXPECT_EQ(opened(), file);
}
