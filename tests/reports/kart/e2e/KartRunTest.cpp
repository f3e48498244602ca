// The registration card (KART) and the SZV-2B requests (SZV2B) from the built Blank_04 over
// the sample, and the card from melta_44's item: the viewer, the own preview, a missing viewer.
#include "ProgramFolder.h"

#include "platform/report/FrpFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/export/TextExport.h"
#include "platform/xbase/Table.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace melta;
using test::ProgramFolder;
using test::ProgramRun;

namespace {

// Failures are recorded with EXPECT_TRUE because the ASSERT macros of gtest need a function
// returning void. After a failed load the caller still gets a report, so a test that indexes a
// page asserts the page count first.
report::PreparedReport loadReport(const QString& path) {
    report::PreparedReport prepared;
    QString error;
    EXPECT_TRUE(report::FrpFile::load(path, &prepared, &error)) << error.toStdString();
    return prepared;
}

// Printed with a failed check only; it puts the program's output and its log into one text, so the
// reason for a failure can be read without running the program again.
QString logOf(const ProgramRun& run) {
    return run.output + QLatin1Char('\n') + run.log.join(QLatin1Char('\n'));
}

// The text keeps its closing newline, so the checks compare with "kart.frp\n". Whether the viewer
// was started at all is tested by the file's existence instead.
QString viewerArgs(const ProgramFolder& f) {
    return QString::fromUtf8(test::ReadFile(f.file(QStringLiteral("viewer-args.txt"))));
}

// Walks SPIS.DBF row by row, so the expected number of requests follows the sample instead of
// being written into the test.
int cards(const ProgramFolder& f) {
    xbase::Table spis;
    spis.open(f.file(QStringLiteral("work/YEAR2004/SPIS.DBF")), xbase::OpenMode::Shared);
    int n = 0;
    for (spis.first(); !spis.eof(); spis.skip()) {
        ++n;
    }
    return n;
}

// Gives the first card with experience a privileged period; returns its insurance number.
QString makePrivileged(const ProgramFolder& f) {
    // Exclusive because a row is rewritten. The table has to be closed before its index files are
    // removed and before the program is started on the same folder.
    xbase::Table staj;
    staj.open(f.file(QStringLiteral("work/YEAR2004/STAJ.DBF")), xbase::OpenMode::Exclusive);
    staj.first();
    // UNIC links the experience row to its card in SPIS. Both sides are trimmed, since character
    // fields of a DBF are padded with blanks.
    const QString unic = staj.asString(u"UNIC").trimmed();
    staj.edit();
    staj.setString(u"YSL", "ПДРК");
    staj.setString(u"VS_KOD", "ВЫСЛЕТ");
    staj.post();
    staj.close();
    // An index left from before the edit would no longer be known to match the table. Both
    // spellings are removed because file names are case-sensitive on some systems.
    QFile::remove(f.file(QStringLiteral("work/YEAR2004/staj.ntx")));
    QFile::remove(f.file(QStringLiteral("work/YEAR2004/STAJ.NTX")));
    xbase::Table spis;
    spis.open(f.file(QStringLiteral("work/YEAR2004/SPIS.DBF")), xbase::OpenMode::Shared);
    for (spis.first(); !spis.eof(); spis.skip()) {
        if (spis.asString(u"UNIC").trimmed() == unic) {
            return spis.asString(u"NOM_PF").trimmed();
        }
    }
    // Empty means that no card carries the key of the edited row; the caller has to check for it
    // before searching a text with the result.
    return {};
}

// Joins the pages without a separator, so one search covers the whole report, however its persons
// are spread over the pages.
QString allText(const report::PreparedReport& r) {
    QString text;
    for (const report::PreparedPage& page : r.pages) {
        text += report::TextExport::pageText(page);
    }
    return text;
}

}  // namespace

TEST(KartRun, CardGoesToTheViewerOrTheOwnPreview) {
    {
        ProgramFolder f;
        f.standInViewer();
        const ProgramRun run =
            f.runBlank({QStringLiteral("KART")}, QStringLiteral("preview k.frp\n"));
        EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
        // No "preview: " line means that the own preview never opened, so together with the
        // viewer's file it shows that the card went to one place only.
        EXPECT_TRUE(run.lines(QStringLiteral("preview: ")).isEmpty()) << logOf(run).toStdString();
        EXPECT_TRUE(run.lines(QStringLiteral("message: ")).isEmpty()) << logOf(run).toStdString();
        EXPECT_EQ(viewerArgs(f), QStringLiteral("kart.frp\n"));
        const report::PreparedReport card = loadReport(f.file(QStringLiteral("viewer.frp")));
        // ASSERT leaves the whole test, not just this block: if it fails, the cases below do not
        // run.
        ASSERT_EQ(card.pageCount(), 1);
        const QString text = allText(card);
        EXPECT_TRUE(text.contains(QStringLiteral("087-101-000001"))) << text.toStdString();
        EXPECT_TRUE(text.contains(
            QStringLiteral("Карточка регистрации движения индивидуальных сведений за 2004 год")))
            << text.toStdString();
    }
    {
        ProgramFolder f;  // the viewer switched off
        f.standInViewer();
        // The viewer is present here, so the setting alone must keep it from starting. A folder
        // without the viewer would also give a message, as the last block shows.
        f.setIni(QStringLiteral("Main"), QStringLiteral("bFrView"), QStringLiteral("0"));
        const ProgramRun run =
            f.runBlank({QStringLiteral("KART")}, QStringLiteral("preview k.frp\n"));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("viewer-args.txt"))));
        ASSERT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1) << logOf(run).toStdString();
        EXPECT_EQ(loadReport(f.file(QStringLiteral("k.frp"))).pageCount(), 1);
    }
    {
        ProgramFolder f;  // no organisation row: the card with blanks
        f.standInViewer();
        xbase::Table firma;
        firma.open(f.file(QStringLiteral("tabl/FIRMA.DBF")), xbase::OpenMode::Exclusive);
        // Emptied and closed before the run, because the program needs the table that is held
        // exclusively here.
        firma.zap();
        firma.close();
        const ProgramRun run =
            f.runBlank({QStringLiteral("KART")}, QStringLiteral("preview k.frp\n"));
        EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
        const report::PreparedReport card = loadReport(f.file(QStringLiteral("viewer.frp")));
        ASSERT_EQ(card.pageCount(), 1) << logOf(run).toStdString();
        // The missing row may cost only the organisation's data: the card still has its one page
        // and still goes to the viewer, without the registration number found in the first block.
        EXPECT_FALSE(allText(card).contains(QStringLiteral("087-101-000001")));
    }
    {
        ProgramFolder f;  // no Viewrep in the folder
        const ProgramRun run =
            f.runBlank({QStringLiteral("KART")}, QStringLiteral("preview k.frp\n"));
        // Comparing the whole list allows exactly this one message, and the check below shows that
        // the card is then offered in the own preview.
        EXPECT_EQ(run.lines(QStringLiteral("message: ")),
                  QStringList{QStringLiteral("Ошибка вызова DOS сеанса")});
        EXPECT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1) << logOf(run).toStdString();
    }
}

TEST(KartRun, MenuItemStartsTheCardKey) {
    ProgramFolder f;
    // With the viewer off, the card started from the menu must end in the own preview, so the
    // "preview: " line proves that the report ran and not only that the program was called.
    f.setIni(QStringLiteral("Main"), QStringLiteral("bFrView"), QStringLiteral("0"));
    const ProgramRun run =
        f.runMain(QStringLiteral("ItemKartPFR"), QStringLiteral("preview k.frp\n"));
    EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
    const QStringList arguments = run.lines(QStringLiteral("arguments: "));
    ASSERT_EQ(arguments.size(), 1) << logOf(run).toStdString();
    EXPECT_TRUE(arguments[0].startsWith(QStringLiteral("KART"))) << arguments[0].toStdString();
    // "KARTESN" also begins with "KART", so the check above would accept the wrong key without
    // this one.
    EXPECT_FALSE(arguments[0].startsWith(QStringLiteral("KARTESN")));
    EXPECT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1) << logOf(run).toStdString();
}

TEST(Szv2bRun, RequestsOfTheChosenPersonsWhereverTheyGo) {
    // Shared answers, each on its own line; the closing newline lets a block append its "staj"
    // line. "persons 3" takes everybody, and the date is the one looked for on the first page.
    const QString base = QStringLiteral("persons 3\ndate 15.02.2005\npreview s.frp\n");
    {
        ProgramFolder f;  // all persons: one request each, to the viewer
        f.standInViewer();
        const ProgramRun run = f.runBlank({QStringLiteral("SZV2B")}, base + "staj 2\n");
        EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
        EXPECT_TRUE(run.lines(QStringLiteral("message: ")).isEmpty()) << logOf(run).toStdString();
        EXPECT_EQ(viewerArgs(f), QStringLiteral("szv2b.frp\n")) << logOf(run).toStdString();
        const report::PreparedReport requests = loadReport(f.file(QStringLiteral("viewer.frp")));
        EXPECT_EQ(requests.pageCount(), cards(f));
        // If SPIS had no rows, the comparison above would hold as 0 == 0. This check rules that
        // out and makes pages[0] valid.
        ASSERT_GT(requests.pageCount(), 0);
        const QString first = report::TextExport::pageText(requests.pages[0]);
        EXPECT_TRUE(first.contains(QStringLiteral("Запрос застрахованного лица")));
        EXPECT_TRUE(first.contains(QStringLiteral("15.02.2005"))) << first.toStdString();
        EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("tmp.txt"))))
            << "the requests write no records";
    }
    {
        ProgramFolder f;  // without privileged experience: the privileged person is left out
        f.standInViewer();
        const QString privileged = makePrivileged(f);
        // An empty string is contained in every QString, so without this check a failed
        // preparation would show up as a wrong result of the last search in this block.
        ASSERT_FALSE(privileged.isEmpty());
        const ProgramRun run = f.runBlank({QStringLiteral("SZV2B")}, base + "staj 1\n");
        EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
        const report::PreparedReport requests = loadReport(f.file(QStringLiteral("viewer.frp")));
        // makePrivileged changes STAJ only, so SPIS keeps its number of cards and exactly one
        // request must be missing: with 10 cards, 9 pages.
        EXPECT_EQ(requests.pageCount(), cards(f) - 1);
        EXPECT_FALSE(allText(requests).contains(privileged)) << privileged.toStdString();
    }
    {
        ProgramFolder f;  // nobody chosen: the own preview with its text copy
        f.standInViewer();
        // Has its own script because base chooses everybody. The viewer is in the folder and not
        // switched off, so only the empty report keeps it from starting.
        const ProgramRun run = f.runBlank({QStringLiteral("SZV2B")},
                                          QStringLiteral("persons 0\nstaj 2\npreview s.frp\n"));
        EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
        EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("viewer-args.txt"))));
        EXPECT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1) << logOf(run).toStdString();
        EXPECT_TRUE(QFile::exists(f.file(QStringLiteral("TMP/report.txt"))));
    }
    {
        ProgramFolder f;  // no Viewrep: its message, then the own preview
        const ProgramRun run = f.runBlank({QStringLiteral("SZV2B")}, base + "staj 2\n");
        EXPECT_EQ(run.lines(QStringLiteral("message: ")),
                  QStringList{QStringLiteral("Ошибка вызова DOS сеанса")});
        // Unlike the block before, this report has requests in it, so the preview opens because
        // the viewer is missing and not because there is nothing to show.
        EXPECT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1) << logOf(run).toStdString();
        EXPECT_TRUE(QFile::exists(f.file(QStringLiteral("TMP/report.txt"))));
    }
}
