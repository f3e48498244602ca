// Blank_04 started as a process with each key that has a form, in a program folder of the
// sample, its windows answered by an answer script (MELTA_BLANK04_SCRIPT; see
// reports/frame/AnswerScript.h): the forms shown in the program's own preview (saved by the
// script as .frp files), the prepared report handed to a stand-in viewer, and the tax files
// written, compared with the files kept beside the in-process tests of the same fixtures.
#include "ProgramFolder.h"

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

// The tax files go to the folder "gni" of the program folder.
const QString kGni = QStringLiteral("gni");

void prepareTaxFolder(ProgramFolder& f) {
    ASSERT_TRUE(QDir(f.path()).mkpath(kGni));
    f.setIni(QStringLiteral("Main"), QStringLiteral("sPathGNI"),
             f.path() + QLatin1Char('\\') + kGni + QLatin1Char('\\'));
    // Service telephones: the head and the accountant have an INN, so their personal sheets
    // (with the home telephones) are not printed.
    f.setIni(QStringLiteral("Firma"), QStringLiteral("sTelRuk"), QStringLiteral("22-33-44"));
    f.setIni(QStringLiteral("Firma"), QStringLiteral("sTelBuh"), QStringLiteral("22-33-45"));
}

report::PreparedReport loadReport(const QString& path) {
    report::PreparedReport r;
    QString error;
    EXPECT_TRUE(report::FrpFile::load(path, &r, &error)) << error.toStdString();
    return r;
}

QStringList taxFiles(const ProgramFolder& f) {
    return QDir(f.file(kGni)).entryList(QDir::Files);
}

// The sample's person ФЕДОРОВ alone, January to June, the date of the kept files.
QString fedorovScript(const char* file) {
    return QStringLiteral(
               "persons 2 ФЕДОРОВ\nmonths 1 6\ndate 15.07.2004\npreview form.frp\nfile ") +
           QString::fromLatin1(file) + QLatin1Char('\n');
}

void expectCleanRun(const ProgramRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.log.join('\n').toStdString();
    EXPECT_TRUE(run.lines(QStringLiteral("message: ")).isEmpty())
        << run.log.join('\n').toStdString();
    EXPECT_TRUE(run.lines(QStringLiteral("window: ")).isEmpty())
        << run.log.join('\n').toStdString();
}

}  // namespace

// The ESN advance payments and declaration of ФЕДОРОВ's half-year: previewed, then written
// as the files kept beside the ESN forms' own tests.
TEST(BlankKeys, EsnFormsWriteTheKeptFiles) {
    const struct {
        const char* key;
        const char* kept;
    } cases[] = {{"AVESN", "esne2e/avesn.txt"}, {"DECLESN", "esne2e/declesn.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ProgramFolder f;
        prepareTaxFolder(f);
        const ProgramRun run = f.runBlank({QString::fromLatin1(c.key)}, fedorovScript("write"));
        expectCleanRun(run);
        ASSERT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1)
            << run.log.join('\n').toStdString();
        EXPECT_GT(loadReport(f.file(QStringLiteral("form.frp"))).pageCount(), 1);
        ASSERT_EQ(run.lines(QStringLiteral("file dialog: ")).size(), 1);
        ASSERT_EQ(taxFiles(f).size(), 1);
        const QString written = f.file(kGni + QLatin1Char('/') + taxFiles(f).value(0));
        EXPECT_EQ(run.lines(QStringLiteral("written: ")).value(0).left(5), QStringLiteral("Файл "));
        test::ExpectKept(written, QStringLiteral(MELTA_SOURCE_DIR "/tests/reports/") +
                                      QString::fromLatin1(c.kept));
    }
}

// The simple forms prepare nothing a tax-service writer reads: they are shown and no
// electronic file is offered.
TEST(BlankKeys, SimpleFormsAreShownWithoutAnElectronicFile) {
    for (const char* key : {"AVESNN", "AVPFN"}) {
        SCOPED_TRACE(key);
        ProgramFolder f;
        prepareTaxFolder(f);
        const ProgramRun run =
            f.runBlank({QString::fromLatin1(key)}, QStringLiteral("persons 3\nmonths 1 6\npreview "
                                                                  "form.frp\nfile write\n"));
        expectCleanRun(run);
        EXPECT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1)
            << run.log.join('\n').toStdString();
        EXPECT_GT(loadReport(f.file(QStringLiteral("form.frp"))).pageCount(), 0);
        EXPECT_TRUE(run.lines(QStringLiteral("file dialog: ")).isEmpty());
        EXPECT_TRUE(taxFiles(f).isEmpty());
    }
}

namespace {

// The PFR fixture of the kept files: the marked cards are ИВАНОВ, НИКИТИН, ФЕДОРОВ,
// ЗАХАРОВА and АНДРЕЕВ (each pension age group, a leaver in March, a start in July).
void markPfrPersons(const ProgramFolder& f) {
    const QStringList chosen = {QStringLiteral("ИВАНОВ"), QStringLiteral("НИКИТИН"),
                                QStringLiteral("ФЕДОРОВ"), QStringLiteral("ЗАХАРОВА"),
                                QStringLiteral("АНДРЕЕВ")};
    xbase::Table spis;
    spis.open(f.file(QStringLiteral("work/YEAR2004/SPIS.DBF")));
    for (spis.first(); !spis.eof(); spis.skip()) {
        spis.edit();
        spis.setInteger(u"INSERT", chosen.contains(spis.asString(u"SURNAME").trimmed()) ? 1 : 0);
        spis.post();
    }
}

}  // namespace

// The PFR advance payments of nine months and the declaration of the year over the marked
// cards, compiled on 15.10.2004: the files kept beside the PFR forms' own tests.
TEST(BlankKeys, PfrFormsWriteTheKeptFiles) {
    const struct {
        const char* key;
        int lastMonth;
        const char* kept;
    } cases[] = {{"AVPF", 9, "pfrfiles/avpf.txt"}, {"DECLPF", 12, "pfrfiles/declpf.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ProgramFolder f;
        prepareTaxFolder(f);
        markPfrPersons(f);
        const ProgramRun run = f.runBlank(
            {QString::fromLatin1(c.key)},
            QStringLiteral("persons 0\nmonths 1 %1\ndate 15.10.2004\npreview form.frp\nfile "
                           "write\n")
                .arg(c.lastMonth));
        expectCleanRun(run);
        ASSERT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1)
            << run.log.join('\n').toStdString();
        ASSERT_EQ(taxFiles(f).size(), 1) << run.log.join('\n').toStdString();
        test::ExpectKept(
            f.file(kGni + QLatin1Char('/') + taxFiles(f).value(0)),
            QStringLiteral(MELTA_SOURCE_DIR "/tests/reports/") + QString::fromLatin1(c.kept));
    }
}

// "FSS": the prepared report goes to the viewer with the table of the typed values; without
// a viewer the system's message, then the program's own preview of the same figures.
TEST(BlankKeys, FssGoesToTheViewerOrToTheOwnPreview) {
    const QString script =
        QStringLiteral("persons 3\nmonths 1 6\npayer 1\npreview own.frp\nfile write\n");
    ProgramFolder f;
    f.standInViewer();
    const ProgramRun viewed = f.runBlank({QStringLiteral("FSS")}, script);
    expectCleanRun(viewed);
    EXPECT_EQ(QString::fromUtf8(test::ReadFile(f.file(QStringLiteral("viewer-args.txt"))))
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("ved.frp"), QStringLiteral("Work\\"),
                           QStringLiteral("FSS4.dbf")}));
    const report::PreparedReport handed = loadReport(f.file(QStringLiteral("viewer.frp")));
    EXPECT_GT(handed.pageCount(), 0);
    EXPECT_FALSE(handed.value(QStringLiteral("NalGod")).isEmpty());
    EXPECT_TRUE(viewed.lines(QStringLiteral("preview: ")).isEmpty());

    ASSERT_TRUE(QFile::remove(f.file(QStringLiteral("Viewrep"))));
    const ProgramRun own = f.runBlank({QStringLiteral("FSS")}, script);
    EXPECT_EQ(own.exitCode, 0);
    EXPECT_EQ(own.lines(QStringLiteral("message: ")),
              QStringList{QStringLiteral("Ошибка вызова DOS сеанса")});
    ASSERT_EQ(own.lines(QStringLiteral("preview: ")).size(), 1) << own.log.join('\n').toStdString();
    const report::PreparedReport shown = loadReport(f.file(QStringLiteral("own.frp")));
    for (const char* name : {"NalGod", "NalKv", "RCH310", "SumNalT"})
        EXPECT_EQ(shown.value(QString::fromLatin1(name)), handed.value(QString::fromLatin1(name)))
            << name;
}
