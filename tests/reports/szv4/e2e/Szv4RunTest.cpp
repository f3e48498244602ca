// The SZV-4 pack of three marked cards of the sample (one period, two periods, a privileged
// period) from the key SZV4A of the built Blank_04, and from melta_44's menu item.
#include "ProgramFolder.h"
#include "SzvSample.h"

#include "demo/DemoFolder.h"
#include "platform/report/FrpFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/text/CodePage.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace melta;
using test::ProgramFolder;
using test::ProgramRun;

namespace {

// The three cards of the sample, marked.
void prepare(ProgramFolder& f) {
    test::MarkSzvSample(f);
}

// Gives the path of the only file in folder A. No file and several files both give an empty
// string, so the caller's check for an empty path catches a pack that was not written as well as
// one written beside another.
QString packFile(const ProgramFolder& f) {
    const QStringList files = QDir(f.file("A")).entryList(QDir::Files);
    return files.size() == 1 ? f.file("A/" + files.first()) : QString();
}

// Compares raw bytes, so line ends and the code page count too. On a difference the actual bytes
// go to the temporary folder as e2e-<kept>, ready to be compared with the kept file, and the
// failure text shows them decoded from the OEM code page.
void expectKept(const QString& path, const char* kept) {
    const QByteArray actual = test::ReadFile(path);
    const QString keptPath = QStringLiteral(MELTA_SOURCE_DIR "/tests/reports/szv4/e2e/") + kept;
    if (actual != test::ReadFile(keptPath)) {
        QFile out(QDir::tempPath() + "/e2e-" + kept);
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    EXPECT_EQ(actual, test::ReadFile(keptPath)) << kept << "\n"
                                                << text::fromOem(actual).toStdString();
}

// The fixed answers shared by the runs. Each answer is a line of its own, so the choices passed in
// must be whole lines ending in a newline.
QString script(const char* choices) {
    return QStringLiteral("persons 0\ntip 0\npack 123\ndate 15.02.2005\npreview szv4.frp\n") +
           QString::fromUtf8(choices);
}

}  // namespace

TEST(Szv4Run, PacksOfEachChoiceEqualTheKeptFiles) {
    const struct {
        const char* choices;
        const char* kept;
        int persons;
    } cases[] = {
        {"forma 0\nstaj 2\nvid 2\n", "szv4a_41.txt", 3},
        {"forma 0\nstaj 1\nvid 0\n", "szv4a_41_bez.txt", 2},
        {"forma 0\nstaj 2\nvid 1\n", "szv4a_41_otmn.txt", 3},
        {"forma 1\nstaj 2\nvid 2\n", "szv4a_42.txt", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        // A fresh folder for each case: packFile accepts exactly one file in A, and a pack left by
        // the case before would make two.
        ProgramFolder f;
        prepare(f);
        const ProgramRun run = f.runBlank({QStringLiteral("SZV4A")}, script(c.choices));
        const QString log = run.log.join('\n');
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << log.toStdString();
        EXPECT_EQ(run.lines("preview: ").size(), 1) << log.toStdString();
        const QStringList questions = run.lines("message: Записать файл ");
        EXPECT_EQ(questions.size(), 1) << log.toStdString();
        const QString path = packFile(f);
        // Ends the test here, since expectKept would otherwise read from an empty path.
        ASSERT_FALSE(path.isEmpty()) << log.toStdString();
        EXPECT_EQ(run.lines("written: ").size(), 1) << log.toStdString();
        expectKept(path, c.kept);
        // the printed pack: the cover with the count of persons, a form per person
        report::PreparedReport form;
        QString error;
        // The preview is read back from szv4.frp, the name given in the last fixed line of script.
        ASSERT_TRUE(report::FrpFile::load(f.file("szv4.frp"), &form, &error))
            << error.toStdString();
        EXPECT_GE(form.pageCount(), 3);
    }
}

TEST(Szv4Run, MenuItemStartsTheRealReportProgram) {
    ProgramFolder f;
    prepare(f);
    const ProgramRun run =
        f.runMain(QStringLiteral("ItemWritePF"), script("forma 0\nstaj 2\nvid 2\n"));
    const QString log = run.log.join('\n');
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // Must hold before the next line, which takes the first element of the list.
    ASSERT_EQ(run.lines("arguments: ").size(), 1) << log.toStdString();
    EXPECT_TRUE(run.lines("arguments: ").first().startsWith("SZV4A"));
    EXPECT_EQ(run.lines("written: ").size(), 1) << log.toStdString();
    expectKept(packFile(f), "szv4a_41.txt");
}
