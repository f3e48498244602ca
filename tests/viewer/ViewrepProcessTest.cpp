// The built Viewrep, run as the report programs run it, from a program folder of its own and
// driven by a script (no user, no boxes).
#include "ViewerFixture.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

using melta::viewer::fixture::readValueTable;
using melta::viewer::fixture::Rows;

namespace {

// The exit code stays -1 when the program crashed, which sets a crash apart from the codes 0 and 1
// that the tests expect.
struct Outcome {
    int exitCode = -1;
    QString errors;
};

class Viewrep : public ::testing::Test {
protected:
    void SetUp() override {
        const QString target = folder.path("Viewrep");
        // A hard link gives the program a path of its own inside the test folder without copying
        // it. Linking fails when the folder is on another file system, and then a copy is made.
        if (::link(VIEWREP_PATH, target.toLocal8Bit().constData()) != 0) {
            ASSERT_TRUE(QFile::copy(VIEWREP_PATH, target));
        }
        melta::sys::setProgramFolder(QString());
    }

    // Writes the script into the program folder, starts the linked program there and waits for it
    // to end. The script's path goes through the environment, so the arguments stay just those a
    // report program would pass.
    Outcome run(const QStringList& arguments, const QString& script) {
        QFile file(folder.path("script.txt"));
        // The checks here are EXPECT because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MELTA_VIEWREP_SCRIPT", file.fileName());
        // The offscreen platform lets the program make its windows on a machine without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.dir.path());
        process.start(folder.path("Viewrep"), arguments);
        // A script without a final close could leave the program waiting, so the wait ends after
        // 30 seconds with a failure.
        EXPECT_TRUE(process.waitForFinished(30000)) << "Viewrep did not end";
        Outcome outcome;
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.errors = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    melta::viewer::fixture::ProgramFolder folder;
};

}  // namespace

TEST_F(Viewrep, EditsOfYellowAndAquaCellsReachTheirTables) {
    const Outcome outcome =
        run({"ved.frp", "Work\\", "AV_ESN.dbf", "Work\\", "AV_ALL.dbf"},
            "edit Amount 4321,00\nedit Note Готово\nscreenshot shot.png\nclose\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
    // In a scripted run, messages come out on standard error after "message:", so the absence of
    // that word means both writes went through.
    EXPECT_FALSE(outcome.errors.contains("message:")) << outcome.errors.toStdString();
    EXPECT_EQ(readValueTable(folder.yellowTable()), (Rows{{"Amount", "4321,00"}}));
    EXPECT_EQ(readValueTable(folder.aquaTable()), (Rows{{"Note", "Готово"}}));
    const QImage shot(folder.path("shot.png"));
    EXPECT_FALSE(shot.isNull());
}

TEST_F(Viewrep, OnlyTheReportFileGivenTheEditFailsToBeStored) {
    const Outcome outcome = run({"ved.frp"}, "edit Amount 1\nclose\n");
    // A failed table write is reported but does not end the run as an error: the exit code is
    // still 0.
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.errors.contains("message: Ошибка записи в таблицу."))
        << outcome.errors.toStdString();
    EXPECT_TRUE(readValueTable(folder.yellowTable()).empty());
}

TEST_F(Viewrep, MissingOrDamagedFileEndsWithAMessage) {
    Outcome outcome = run({"x.frp", "Work\\", "AV_ESN.dbf"}, "close\n");
    // Code 1 means that the report could not be shown, whether the file is missing, as here, or
    // damaged, as below.
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.errors.contains("message: Нет файла x.frp"))
        << outcome.errors.toStdString();

    QFile damaged(folder.path("bad.frp"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The length is given because the data contains zero bytes, and without it the write would
    // stop at the first of them.
    damaged.write("MFRP\x01\x00\x00\x00\xff\xff\xff\x7f", 12);
    damaged.close();
    outcome = run({"bad.frp"}, "close\n");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.errors.contains("message: Ошибка при выводе отчета на экран!"))
        << outcome.errors.toStdString();
}
