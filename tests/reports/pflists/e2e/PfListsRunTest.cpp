// The lists SPIS, LGOTSPIS, SPISSZV4 and the one-person SZV4P of the built Blank_04 over the
// sample: three full-year cards marked, the second with two periods, the third privileged.
#include "ProgramFolder.h"
#include "SzvSample.h"

#include "platform/ini/IniFile.h"
#include "platform/report/FrpFile.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"
#include "platform/sys/Paths.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace melta;
using test::ProgramFolder;
using test::ProgramRun;

namespace {

// Puts the answers common to all runs first and the case's own after them. "preview own.frp" names
// the file that the tests load when the report stays in the own preview.
QString script(const char* choices) {
    return QStringLiteral("persons 0\ntip 0\ndate 15.02.2005\npreview own.frp\n") +
           QString::fromUtf8(choices);
}

// Adds the path to the message, since viewer.frp and own.frp are both read through here.
report::PreparedReport load(const QString& path) {
    report::PreparedReport r;
    QString error;
    EXPECT_TRUE(report::FrpFile::load(path, &r, &error))
        << path.toStdString() << " " << error.toStdString();
    return r;
}

QString viewerArgs(const ProgramFolder& f) {
    return QString::fromUtf8(test::ReadFile(f.file("viewer-args.txt")));
}

QString logOf(const ProgramRun& run) {
    return run.output + "\n" + run.log.join('\n');
}

// Reads the settings file anew, so it sees what a finished run has stored. A missing key gives -1,
// which cannot be mistaken for an expected number.
int iniInteger(const ProgramFolder& f, const char* section, const char* key) {
    ini::IniFile ini(sys::resolvePath(f.path(), QStringLiteral("MELTA.INI")));
    return ini.readInteger(QString::fromLatin1(section), QString::fromLatin1(key), -1);
}

}  // namespace

TEST(PfListsRun, ListsGoToTheViewerWhenTheyHoldAPerson) {
    // Only SPIS asks for a card without an insurance number: with a number on every card that list
    // is empty and would stay in the own preview, as the next test shows. Each key hands the
    // viewer a file name of its own.
    const struct {
        const char* key;
        const char* choices;
        bool withoutNumber;
        const char* file;
    } cases[] = {
        {"SPIS", "staj 2\n", true, "spis.frp"},
        {"LGOTSPIS", "staj 2\npack 1\n", false, "spislg.frp"},
        {"SPISSZV4", "staj 2\npack 7\n", false, "spisszv4.frp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ProgramFolder f;
        // The cards must be marked before runBlank, because the program reads the tables of this
        // folder.
        test::MarkSzvSample(f, c.withoutNumber);
        f.standInViewer();
        const ProgramRun run = f.runBlank({QString::fromLatin1(c.key)}, script(c.choices));
        EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
        EXPECT_TRUE(run.lines("preview: ").isEmpty()) << logOf(run).toStdString();
        EXPECT_EQ(viewerArgs(f), QString::fromLatin1(c.file) + "\n") << logOf(run).toStdString();
        const report::PreparedReport list = load(f.file("viewer.frp"));
        // Has to stop the test when the list has no page, since pages[0] is read next.
        ASSERT_GE(list.pageCount(), 1);
        EXPECT_TRUE(report::PageRenderer::toImage(list.pages[0])
                        .save(QDir::currentPath() + "/" + c.key + "-list.png"));
    }
}

TEST(PfListsRun, EmptyListOrMissingViewerStaysInTheOwnPreview) {
    {
        SCOPED_TRACE("every card has an insurance number");
        ProgramFolder f;
        test::MarkSzvSample(f);
        f.standInViewer();
        // The viewer is ready and the choices are those of the SPIS case above; only the sample
        // differs, so the empty list alone decides where the report goes.
        const ProgramRun run = f.runBlank({QStringLiteral("SPIS")}, script("staj 2\n"));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_FALSE(QFile::exists(f.file("viewer-args.txt")));
        ASSERT_EQ(run.lines("preview: ").size(), 1) << logOf(run).toStdString();
        // Even an empty list is prepared and saved, but without a surname in it.
        EXPECT_TRUE(load(f.file("own.frp")).value("MemoSurname").isEmpty());
    }
    {
        SCOPED_TRACE("no viewer in the program folder");
        ProgramFolder f;
        test::MarkSzvSample(f);
        // These choices gave a list for the viewer in the test above, so the missing viewer is the
        // one reason for the own preview here.
        const ProgramRun run = f.runBlank({QStringLiteral("SPISSZV4")}, script("staj 2\npack 7\n"));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.lines("preview: ").size(), 1) << logOf(run).toStdString();
        // Either spelling of the folder will do, because on a case-sensitive file system they are
        // two different paths.
        EXPECT_TRUE(QFile::exists(f.file("TMP/report.txt")) ||
                    QFile::exists(f.file("Tmp/report.txt")));
    }
}

TEST(PfListsRun, LgotSpisWritesPackOneBackAsTwo) {
    ProgramFolder f;
    test::MarkSzvSample(f);
    f.standInViewer();
    const ProgramRun run = f.runBlank({QStringLiteral("LGOTSPIS")}, script("staj 2\npack 1\n"));
    EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
    // The run was given pack 1 and must leave 2 in the settings. A result of 1 would mean that the
    // number was not moved on, and -1 that none was stored.
    EXPECT_EQ(iniInteger(f, "SZV", "iNomPach"), 2);
}

TEST(PfListsRun, OnePersonsFormByItsCard) {
    ProgramFolder f;
    // The record numbers come in the order of marking: index 0 is the plain card, index 1 the card
    // with two periods. Both runs share this folder, and the first must come first because it
    // needs settings in which no first number is stored yet.
    const QList<int> recNos = test::MarkSzvSample(f);
    {
        SCOPED_TRACE("form 41, no first number stored");
        // The record number goes in as the second argument and picks the person, so "persons 0" in
        // the script does not leave the form empty.
        const ProgramRun run =
            f.runBlank({"SZV4P", QString::number(recNos[0])}, script("forma 0\nvid 0\n"));
        EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
        ASSERT_EQ(run.lines("preview: ").size(), 1) << logOf(run).toStdString();
        const report::PreparedReport form = load(f.file("own.frp"));
        EXPECT_EQ(form.pageCount(), 1);
        EXPECT_FALSE(form.value("NomLis").isEmpty());
        const QString tmp = text::fromAnsi(test::ReadFile(f.file("tmp.txt")));
        // The leading newline ties the match to the start of a line after the first one, so the
        // type line at the top of the file cannot satisfy it. The file is in the ANSI code page
        // and is converted before the search.
        EXPECT_TRUE(tmp.contains("\n\"ИН41\",1,")) << tmp.toStdString();
        EXPECT_TRUE(QFile::exists(f.file("exp.txt")));
    }
    {
        SCOPED_TRACE("form 42 for a card of two periods prints nobody");
        const ProgramRun run =
            f.runBlank({"SZV4P", QString::number(recNos[1])}, script("forma 1\nvid 0\n"));
        EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
        // The form is still previewed although nobody fits it; the lack of a record in tmp.txt is
        // what shows the card was left out.
        ASSERT_EQ(run.lines("preview: ").size(), 1) << logOf(run).toStdString();
        const QString tmp = text::fromAnsi(test::ReadFile(f.file("tmp.txt")));
        EXPECT_FALSE(tmp.contains("\n\"ИН42\"")) << tmp.toStdString();  // the type line only
    }
}

// Goes through the main program's menu instead of calling the report program directly, so it also
// covers the arguments passed between the two.
TEST(PfListsRun, MenuItemsStartTheRealReportProgram) {
    const struct {
        const char* item;
        const char* key;
    } cases[] = {{"ItemSpisNoNomer", "SPIS"}, {"ItemSpisPF", "LGOTSPIS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ProgramFolder f;
        test::MarkSzvSample(f);
        const ProgramRun run = f.runMain(QString::fromLatin1(c.item), script("staj 2\npack 1\n"));
        EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
        // Exactly one "arguments: " line means that the item started the report program once; the
        // assertion also makes first() valid below.
        ASSERT_EQ(run.lines("arguments: ").size(), 1) << logOf(run).toStdString();
        EXPECT_TRUE(run.lines("arguments: ").first().startsWith(c.key));
        EXPECT_EQ(run.lines("preview: ").size(), 1) << logOf(run).toStdString();
    }
}
