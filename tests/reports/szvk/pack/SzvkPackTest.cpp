// The SZV-K pack (form 43) over the sample's first card with two jobs before 2002, the
// library stood in for: its envelope completed and its job, period and total records.
#include "demo/DemoFolder.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/export/TextExport.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/text/CodePage.h"
#include "platform/xbase/Table.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/ReportSzv4.h"
#include "reports/pfr/Szv4Walk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace melta;

namespace {

// The answers are neutral: no periods, false and empty figures. The job and period records checked
// below therefore come from the rows that addJobs writes.
Szv4Library standIn() {
    Szv4Library l;
    l.periods = [](int) { return std::vector<TStajPeriod>{}; };
    l.isLgot = [](const std::vector<TStajPeriod>&) { return false; };
    l.isLgotSzvk = [](int) { return false; };
    l.figures = [](int, int, int) { return TRecSZV4{}; };
    l.lastMonth = [](const QString&, const QDate&) { return 12; };
    return l;
}

// The first card's jobs: a factory 1988-1995 and a school from 1995 on.
QString addJobs(const QString& folder) {
    xbase::Table spis;
    spis.open(folder + "/work/YEAR2004/SPIS.DBF", xbase::OpenMode::ReadOnly);
    spis.first();
    // RAB rows carry this key of the card, while STAJ rows carry the key of the job, so a period
    // reaches the person through its job.
    const QString unic = spis.asString(u"UNIC").trimmed();
    spis.close();
    xbase::Table rab;
    rab.open(folder + "/work/RAB.DBF", xbase::OpenMode::Exclusive);
    // The names hold quotes, blanks round a hyphen and a doubled blank, which the file's records
    // rewrite: the first becomes Завод-'Прогресс', the second Школа № 5 with one blank. The
    // printed sheet keeps the first name as entered.
    const struct {
        int nom;
        const char* key;
        const char* name;
    } jobs[] = {{1, "R0000001", "Завод - \"Прогресс\""}, {2, "R0000002", "Школа  № 5"}};
    for (const auto& j : jobs) {
        rab.append();
        rab.setString(u"UNIC", unic);
        rab.setDouble(u"NOM", j.nom);
        rab.setString(u"UNI_RAB", QString::fromLatin1(j.key));
        rab.setString(u"NAME", QString::fromUtf8(j.name));
        rab.setString(u"VID_RAB", QStringLiteral("РАБОТА"));
        rab.post();
    }
    rab.close();
    xbase::Table staj;
    staj.open(folder + "/work/STAJ.DBF", xbase::OpenMode::Exclusive);
    staj.append();
    staj.setString(u"UNIC", QStringLiteral("R0000001"));
    staj.setDate(u"D_BEGIN", QDate(1988, 3, 1));
    staj.setDate(u"D_END", QDate(1995, 6, 15));
    staj.setString(u"TERR", QStringLiteral("РКС"));
    staj.post();
    staj.append();
    staj.setString(u"UNIC", QStringLiteral("R0000002"));
    // No D_END is set: the pack closes the open period at 31.12.2001, both on the sheet and in the
    // file.
    staj.setDate(u"D_BEGIN", QDate(1995, 6, 16));
    staj.setString(u"VS_KOD", QStringLiteral("ПЕД"));
    staj.post();
    staj.close();
    // The rows above were added with no index attached, so index files made earlier would not list
    // them.
    for (const char* index : {"/work/rab.ntx", "/work/staj_k.ntx"}) {
        QFile::remove(folder + QString::fromLatin1(index));
    }
    return unic;
}

}  // namespace

TEST(SzvkPack, FirstCardsRecordsFollowItsEnvelope) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    demo::buildDemoFolder(dir.path());
    StartReportProgram(dir.path());
    addJobs(dir.path());
    // The reset comes first, since the run's globals are filled by hand after it and would be
    // lost.
    ResetPfrRun();
    sVersOtch = "4.09";
    NomPachPF = 7;
    GodPF = 2004;
    FormaPF = 43;
    DateSostPF = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(2005, 2, 15)));
    TDModOtch module;
    module.ApTSpis.open();
    module.ApTFirma.open();
    module.ApTK_regKW.open();
    module.ApTSzvk.open();
    module.ApTSzvkStaj.open();
    module.ApTFirma.table().first();
    // The filter leaves the card that addJobs gave its jobs to, so the file holds one person's
    // records.
    module.ApTSpis.table().setFilter("RECNO() = 1");
    Szv4Pack pack(module, standIn(), [](const QString&) {});
    pack.setPages({3});
    pack.prepare();
    // The tables are closed before the checks: the prepared page and the temporary file have to
    // stand on their own.
    module.closeAll();
    const report::PreparedReport& prepared = pack.report().prepared();
    ASSERT_EQ(prepared.pageCount(), 1);
    const QString page = report::TextExport::pageText(prepared.pages[0]);
    for (const char* text :
         {"Форма СЗВ-К", "(единая)", "Сведения о трудовом стаже", "Завод - \"Прогресс\" РАБОТА",
          "16.06.1995", "31.12.2001", "ПЕД", "13 л. 10 м. 0 д."}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << "\n" << page.toStdString();
    }
    report::PageRenderer::toImage(prepared.pages[0]).save(QDir::currentPath() + "/szvk-page.png");
    QFile tmp(PfTmpPath());
    ASSERT_TRUE(tmp.open(QIODevice::ReadOnly));
    const QStringList lines = text::fromAnsi(tmp.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 9) << lines.join('\n').toStdString();
    const QStringList konv = lines[4].split(',');
    EXPECT_EQ(konv.first(), "\"КОНВ\"");
    // Counted from zero, fields 14 to 21 complete the envelope: three for the length, then the
    // date, the number of jobs and three record counts. Here the counts are 1, 0 and 1, for one
    // "ТЕРР" record, none of the second kind and one "ВЫСЛ".
    EXPECT_EQ(konv.size(), 22) << lines[4].toStdString();
    // 1988-03-01..1995-06-15 and 1995-06-16..2001-12-31 with one joining day: 13 y 10 m 0 d
    EXPECT_EQ(konv.mid(14).join(','), "13,10,0,\"15/02/2005\",2,1,0,1");
    // By plain subtraction the first period is 7 years 3 months 14 days and the second 6, 6 and
    // 15. The joining day shows in the first, which makes "ТЕРР" 7,3,15; together that is 13 years
    // 9 months 30 days, or 13,10,0 in the envelope.
    EXPECT_EQ(lines.mid(5).join('\n'),
              "\"ДЕЯТ\",1,\"Завод-'Прогресс'\",\"РАБОТА\",1\n"
              "\"ПСТЖ\",1,\"01/03/1988\",\"15/06/1995\",\"\",\"\",\"\",0,0,0,\"\",\"\",0,0,0.00,"
              "\"РКС\",0.00,\"\",0\n"
              "\"ДЕЯТ\",2,\"Школа № 5\",\"РАБОТА\",1\n"
              "\"ПСТЖ\",1,\"16/06/1995\",\"31/12/2001\",\"\",\"\",\"\",0,0,0,\"\",\"ПЕД\",0,0,0.00,"
              "\"\",0.00,\"\",0\n"
              "\"ТЕРР\",1,\"РКС\",7,3,15\n"
              "\"ВЫСЛ\",1,\"ПЕД\",6,6,15");
}
