// Blank_04 started as a process with each key of the statements, pay slips and ESN cards over
// the sample folder, its windows answered by the answer script: what each prepares, where a
// statement goes (the viewer or the own preview), and the messages of bad input.
#include "ProgramFolder.h"

#include "platform/report/FrpFile.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace melta;
using test::ProgramFolder;
using test::ProgramRun;

namespace {

// Uses EXPECT because a fatal assertion cannot leave a function that returns a value. After a
// failed load the caller still gets a report object, and the error text is already in the test
// output.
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
    // The line break between objects means a searched phrase has to lie within one text object; it
    // will not match across two.
    return texts.join(QLatin1Char('\n'));
}

// With MELTA_CARDS_PNG naming a folder, the pages are kept there as pictures to look at.
void keepPictures(const report::PreparedReport& r, const QString& name) {
    const QString folder = qEnvironmentVariable("MELTA_CARDS_PNG");
    if (folder.isEmpty()) {
        return;
    }
    QDir().mkpath(folder);
    // Pages are indexed from 0 but the files are numbered from 1, so the first page of "VSPOM by
    // name" is kept as VSPOM_by_name-1.png.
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
    // The key comes first; KARTESN and KARTESNVM are followed by the record number of the card.
    QStringList arguments;
    // Answers to the windows this key opens, one a line. The test adds the preview line itself, so
    // it is left out here.
    const char* script;
    const char* text;  // a text the prepared report shows
};

// VSPOM runs twice with only the sort answer changed, and the expected text tells the two orders
// apart.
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
        // A new folder for each case, so that settings and an r.frp from one run cannot pass for
        // the result of the next.
        ProgramFolder f;
        // Keeps these runs in the program's own preview, whatever their page count; the viewer
        // test below sets 1.
        f.setIni(QStringLiteral("Main"), QStringLiteral("bFrView"), QStringLiteral("0"));
        f.setIni(QStringLiteral("Main"), QStringLiteral("sFilSpis"), QStringLiteral("1=1"));
        // The preview line names the file into which the shown report is saved, and that file is
        // what gets loaded below.
        const ProgramRun run = f.runBlank(
            c.arguments, QString::fromUtf8(c.script) + QStringLiteral("preview r.frp\n"));
        EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
        EXPECT_TRUE(run.lines(QStringLiteral("message: ")).isEmpty()) << logOf(run).toStdString();
        // Fatal, because without a preview there is no r.frp to load. It ends the whole test, so
        // later cases are not run after such a failure.
        ASSERT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1) << logOf(run).toStdString();
        const report::PreparedReport r = loadReport(f.file(QStringLiteral("r.frp")));
        EXPECT_GE(r.pageCount(), 1);
        keepPictures(r, QString::fromUtf8(c.name).replace(QLatin1Char(' '), QLatin1Char('_')));
        EXPECT_TRUE(pageTexts(r).contains(QString::fromUtf8(c.text))) << c.name;
    }
}

}  // namespace

namespace {

ProgramRun runVspom(ProgramFolder& f, const QString& persons) {
    f.setIni(QStringLiteral("Main"), QStringLiteral("bFrView"), QStringLiteral("1"));
    return f.runBlank({QStringLiteral("VSPOM")},
                      QStringLiteral("persons ") + persons +
                          QStringLiteral("\nmonths 1 12\nsort 0\npreview r.frp\n"));
}

}  // namespace

// Above the gate the statement goes to the viewer; one page, or a viewer that cannot start,
// shows it in the program's own preview.
TEST(CardKeys, StatementGoesToTheViewerAboveTheGateElseToThePreview) {
    {
        ProgramFolder f;
        f.standInViewer();
        const ProgramRun run = runVspom(f, QStringLiteral("3"));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.lines(QStringLiteral("preview: ")).isEmpty()) << logOf(run).toStdString();
        EXPECT_EQ(QString::fromUtf8(test::ReadFile(f.file(QStringLiteral("viewer-args.txt")))),
                  QStringLiteral("vspom.frp\n"));
        // Four pages, so this statement is above the gate.
        EXPECT_EQ(loadReport(f.file(QStringLiteral("viewer.frp"))).pageCount(), 4);
    }
    {
        ProgramFolder f;
        f.standInViewer();
        // One chosen person gives one page. The viewer is there and bFrView is 1, so the page
        // count is what sends this run to the preview.
        const ProgramRun run = runVspom(f, QStringLiteral("2 ФЕДОРОВ"));
        EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("viewer-args.txt"))));
        ASSERT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1) << logOf(run).toStdString();
        EXPECT_EQ(loadReport(f.file(QStringLiteral("r.frp"))).pageCount(), 1);
    }
    {
        ProgramFolder f;  // no Viewrep in the folder
        // The failed start is reported, and the statement is still shown: one message and one
        // preview.
        const ProgramRun run = runVspom(f, QStringLiteral("3"));
        EXPECT_EQ(run.lines(QStringLiteral("message: ")),
                  QStringList{QStringLiteral("Ошибка вызова DOS сеанса")});
        EXPECT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1) << logOf(run).toStdString();
    }
}

// Each input must end in exactly one message, no report and a normal exit code. Record numbers
// count from 1, so 0 is refused just like 999.
TEST(CardKeys, BadInputGivesItsMessageAndNoCrash) {
    struct Case {
        const char* name;
        QStringList arguments;
        const char* script;
        const char* message;
        int previews;
    };
    const Case cases[] = {
        {"record past the end",
         {"KARTESN", "999"},
         "",
         "В списке работников нет карточки с номером записи 999.",
         0},
        {"regime card past the end",
         {"KARTESNVM", "0"},
         "",
         "В списке работников нет карточки с номером записи 0.",
         0},
        {"sorted statement of no person",
         {"VSPOM"},
         "persons 0\nmonths 1 12\nsort 1\n",
         "Ошибка при построении отчета.",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder f;
        const ProgramRun run = f.runBlank(c.arguments, QString::fromUtf8(c.script));
        EXPECT_EQ(run.exitCode, 0) << logOf(run).toStdString();
        // The whole list is compared, so a second message would fail the case as well as a wrong
        // one.
        EXPECT_EQ(run.lines(QStringLiteral("message: ")), QStringList{QString::fromUtf8(c.message)})
            << logOf(run).toStdString();
        EXPECT_EQ(run.lines(QStringLiteral("preview: ")).size(), c.previews);
    }
}

// A disabled person whose group is empty: the message, then the card without the group.
TEST(CardKeys, EmptyDisabilityGroupIsNamedAndTheCardGoesOn) {
    ProgramFolder f;
    const QString year = f.file(QStringLiteral("work/YEAR2004/"));
    QString unic;
    {
        // The block limits the table's lifetime: it is opened for exclusive use and has to be
        // closed before the program is started on the same files.
        xbase::Table inval;
        inval.open(sys::resolvePath(year + QStringLiteral("INVAL.DBF")),
                   xbase::OpenMode::Exclusive);
        inval.first();
        ASSERT_FALSE(inval.eof());
        // DBF character fields are padded with blanks, so both sides of the later comparison are
        // trimmed.
        unic = inval.asString(u"UNIC").trimmed();
        inval.edit();
        inval.setString(u"GR_INVL", QString());
        inval.post();
        inval.close();
    }
    // DBF records are numbered from 1, so 0 can stand for a person not found.
    int recNo = 0;
    {
        xbase::Table spis;
        spis.open(sys::resolvePath(year + QStringLiteral("SPIS.DBF")));
        for (spis.first(); !spis.eof(); spis.skip()) {
            if (spis.asString(u"UNIC").trimmed() == unic) {
                // The key takes the record number in SPIS, not UNIC, which is why the person has
                // to be looked up. There is no break, so the last match would win.
                recNo = static_cast<int>(spis.recNo());
            }
        }
    }
    ASSERT_GT(recNo, 0);
    const ProgramRun run = f.runBlank({QStringLiteral("KARTESN"), QString::number(recNo)},
                                      QStringLiteral("preview r.frp\n"));
    EXPECT_EQ(run.lines(QStringLiteral("message: ")),
              QStringList{QStringLiteral("Не заполнена группа инвалидности в личной карточке")});
    ASSERT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1) << logOf(run).toStdString();
    const QString texts = pageTexts(loadReport(f.file(QStringLiteral("r.frp"))));
    // The gap between the label and the certificate is where the group would stand; the rest of
    // the line is still printed.
    EXPECT_TRUE(texts.contains(QStringLiteral("Инвалидность:    справка №")))
        << texts.toStdString();
}
