// Blank_04 started as a process with each key of the statements, pay slips and ESN cards over
// the sample folder, its windows answered by the answer script: what each prepares, where a
// statement goes (the viewer or the own preview), and the messages of bad input.
#include "ProgramFolder.h"

#include "platform/report/FrpFile.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace melta;
using test::ProgramFolder;
using test::ProgramRun;

namespace {

report::PreparedReport loadReport(const QString& path) {
    report::PreparedReport r;
    QString error;
    EXPECT_TRUE(report::FrpFile::load(path, &r, &error)) << error.toStdString();
    return r;
}

// Every text of the prepared pages, one a line.
QString pageTexts(const report::PreparedReport& r) {
    QStringList texts;
    for (const report::PreparedPage& page : r.pages) {
        for (const report::ReportObject& o : page.objects) {
            texts << o.text;
        }
    }
    return texts.join(QLatin1Char('\n'));
}

// With MELTA_CARDS_PNG naming a folder, the pages are kept there as pictures to look at.
void keepPictures(const report::PreparedReport& r, const QString& name) {
    const QString folder = qEnvironmentVariable("MELTA_CARDS_PNG");
    if (folder.isEmpty()) {
        return;
    }
    QDir().mkpath(folder);
    for (int p = 0; p < r.pageCount(); ++p) {
        report::PageRenderer::toImage(r.pages[p], 96)
            .save(QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(p + 1));
    }
}

QString logOf(const ProgramRun& run) {
    return run.log.join(QLatin1Char('\n'));
}

struct KeyCase {
    const char* name;
    QStringList arguments;
    const char* script;
    const char* text;  // a text the prepared report shows
};

TEST(CardKeys, EachKeyPreparesItsReportThroughTheLibrary) {
    const KeyCase cases[] = {
        {"VSPOM by name", {"VSPOM"}, "persons 3\nmonths 1 12\nsort 0\n", "сортировка по алфавиту"},
        {"VSPOM by base",
         {"VSPOM"},
         "persons 3\nmonths 1 12\nsort 1\n",
         "налоговой базы в бюджет (колонка 8)"},
        {"VSPOMNDFL", {"VSPOMNDFL"}, "persons 3\nmonths 1 12\n", "Вспомогательный отчет по НДФЛ"},
        {"VSPOMNALOGI",
         {"VSPOMNALOGI"},
         "persons 3\nmonths 1 12\n",
         "Вспомогательный отчет исчисленный и удержанный налог"},
        {"KVITOK", {"KVITOK"}, "persons 3\nmonths 3 3\n", "март"},
        {"KARTESN", {"KARTESN", "1"}, "", "Индивидуальная карточка учета"},
        {"KARTESNVM",
         {"KARTESNVM", "1"},
         "",
         "Раздел 2. По видам деятельности облагаемым по специальным налоговым режимам"},
        {"KARTESNALL", {"KARTESNALL"}, "persons 3\n", "Сводная карточка учета"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder f;
        f.setIni(QStringLiteral("Main"), QStringLiteral("bFrView"), QStringLiteral("0"));
        f.setIni(QStringLiteral("Main"), QStringLiteral("sFilSpis"), QStringLiteral("1=1"));
        const ProgramRun run = f.runBlank(
            c.arguments, QString::fromUtf8(c.script) + QStringLiteral("preview r.frp\n"));
        EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
        EXPECT_TRUE(run.lines(QStringLiteral("message: ")).isEmpty()) << logOf(run).toStdString();
        ASSERT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1) << logOf(run).toStdString();
        const report::PreparedReport r = loadReport(f.file(QStringLiteral("r.frp")));
        EXPECT_GE(r.pageCount(), 1);
        keepPictures(r, QString::fromUtf8(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        EXPECT_TRUE(pageTexts(r).contains(QString::fromUtf8(c.text))) << c.name;
    }
}

}  // namespace
