// The ADV-11 statement from the keys ADV11R and ADV11EF of the built Blank_04, and from
// melta_44's menu item.
#include "ProgramFolder.h"

#include "platform/ini/IniFile.h"
#include "platform/report/FrpFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/text/CodePage.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace melta;
using test::ProgramFolder;
using test::ProgramRun;

namespace {

// Debts of two earlier years, one payment row.
void prepare(ProgramFolder& f, const QString& dateSost = QStringLiteral("31.12.2004")) {
    // The debts carry kopecks on purpose, 1000.40 and 200.30, so that the pack can show where
    // rounding happens.
    const std::pair<const char*, const char*> keys[] = {
        {"iKolPach", "1"},       {"iChisLic", "3"},  {"bCB1", "1"},      {"bCB2", "1"},
        {"bCB3", "0"},           {"iBegY1", "2002"}, {"iBegY2", "2003"}, {"sBegStr1", "1000.40"},
        {"sBegStr2", "200.30"},  {"bCB5", "1"},      {"bCB6", "0"},      {"bCB7", "0"},
        {"sYplStr1", "5000.00"}, {"bCB8", "0"},      {"bCB9", "0"},      {"bCB10", "0"}};
    for (const auto& [k, v] : keys) {
        f.setIni("ADV11", k, v);
    }
    // Set apart from the table because one test passes a date that does not exist.
    f.setIni("ADV11", "sDateSost", dateSost);
}

// Anything but exactly one file in folder A gives an empty list, so the callers see a missing pack
// and a surplus one alike.
QStringList packLines(const ProgramFolder& f) {
    const QStringList files = QDir(f.file("A")).entryList(QDir::Files);
    if (files.size() != 1) {
        return {};
    }
    // The pack is OEM text with CRLF line ends. Splitting leaves an empty piece after the last
    // line end, and empty lines are dropped so that the count covers real lines.
    QStringList lines = text::fromOem(test::ReadFile(f.file("A/" + files.first()))).split("\r\n");
    lines.removeAll(QString());
    return lines;
}

// The pack number and date given here come back in the third line of the pack as 3 and 15/02/2005,
// and the file named for the preview is loaded again by the first test.
const QString kScript = QStringLiteral("pack 3\ndate 15.02.2005\npreview adv11.frp\n");

void expectPack(const ProgramFolder& f, const QString& log) {
    const QStringList lines = packLines(f);
    ASSERT_EQ(lines.size(), 8) << log.toStdString() << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[2].startsWith("\"ПАЧК\",3,\"ОПИСЬ\",\"ОП61\",\"15/02/2005\",1,2004,"));
    EXPECT_EQ(lines[2].split(',').size(), 21);
    EXPECT_EQ(lines[3], QStringLiteral("\"ТИПД\",\"ВУПЛ\",1"));
    const QStringList f25 = lines[4].split(',');
    ASSERT_EQ(f25.size(), 25) << lines[4].toStdString();
    EXPECT_EQ(f25[3], QStringLiteral("\"31/12/2004\""));
    // The total is rounded from the exact sum: 1000.40 + 200.30 = 1200.70 gives 1201. The two year
    // lines are rounded one by one to 1000 and 200, so they add up to 1200 and not to the total.
    EXPECT_EQ(f25[12], QStringLiteral("1201.00"));
    EXPECT_EQ(f25[15], QStringLiteral("5000.00"));
    EXPECT_EQ(f25.mid(22), (QStringList{"2", "1", "0"}));
    EXPECT_EQ(lines[5], QStringLiteral("\"ЗНЧЛ\",2002,1000.00,0.00,0.00"));
    EXPECT_EQ(lines[6], QStringLiteral("\"ЗНЧЛ\",2003,200.00,0.00,0.00"));
    EXPECT_EQ(lines[7], QStringLiteral("\"УПЛЧ\",2002,5000.00,0.00,0.00"));
}

// sEndNak3 and iPrizTarif are not set by prepare, so finding them shows that the program wrote the
// file and that the other values did not merely stay untouched.
void expectFormWroteBack(const ProgramFolder& f) {
    const ini::IniFile ini(f.file("MELTA.INI"));
    // the values the form showed are written back as they were, with the defaults of the rest
    EXPECT_EQ(ini.readString("ADV11", "sBegStr1", {}), QStringLiteral("1000.40"));
    EXPECT_EQ(ini.readString("ADV11", "sBegStr2", {}), QStringLiteral("200.30"));
    EXPECT_EQ(ini.readString("ADV11", "sEndNak3", {}), QStringLiteral("0.00"));
    EXPECT_EQ(ini.readString("ADV11", "iPrizTarif", {}), QStringLiteral("1"));
    EXPECT_EQ(ini.readString("ADV11", "sDateSost", {}), QStringLiteral("31.12.2004"));
}

}  // namespace

// Follows one run through its log: one preview, one question about writing the file, one file
// written. Then the results on disk are checked, the pack first and the saved preview after it.
TEST(Adv11Run, StatementIsPrintedAndWrittenAsAPack) {
    ProgramFolder f;
    prepare(f);
    const ProgramRun run = f.runBlank({QStringLiteral("ADV11R")}, kScript);
    const QString log = run.log.join('\n');
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << log.toStdString();
    EXPECT_EQ(run.lines("preview: ").size(), 1) << log.toStdString();
    EXPECT_EQ(run.lines("message: Записать файл ").size(), 1) << log.toStdString();
    EXPECT_EQ(run.lines("written: ").size(), 1) << log.toStdString();
    expectPack(f, log);
    report::PreparedReport form;
    QString error;
    // Loading must succeed before the pages are counted, so a failure ends the test here with the
    // loader's message.
    ASSERT_TRUE(report::FrpFile::load(f.file("adv11.frp"), &form, &error)) << error.toStdString();
    EXPECT_EQ(form.pageCount(), 1);
    EXPECT_TRUE(QFile::exists(f.file("TMP/report.txt")));
    // the pack number of this run is kept apart from the SZV-4 packs
    EXPECT_EQ(ini::IniFile(f.file("MELTA.INI")).readInteger("ADV11", "iNomPach", 0), 3);
}

// Month 13 stops the file but not the run: the exit code is still 0 and the preview still appears.
// The question about writing is not asked and folder A holds no pack.
TEST(Adv11Run, AStatementDateThatIsNoDateStopsTheFile) {
    ProgramFolder f;
    prepare(f, QStringLiteral("31.13.2004"));
    const ProgramRun run = f.runBlank({QStringLiteral("ADV11R")}, kScript);
    const QString log = run.log.join('\n');
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << log.toStdString();
    EXPECT_EQ(run.lines("preview: ").size(), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("\"31.13.2004\" - неверная дата.")) << log.toStdString();
    EXPECT_TRUE(run.lines("message: Записать файл ").isEmpty());
    EXPECT_TRUE(packLines(f).isEmpty());
}

// The form is reached by the key and by the menu item. The folder is made anew in each pass, so
// values written back by the first run cannot make the second one pass.
TEST(Adv11Run, FormKeyShowsTheFormAndKeepsItsValues) {
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "melta_44" : "Blank_04");
        ProgramFolder f;
        prepare(f);
        const ProgramRun run = fromMenu ? f.runMain(QStringLiteral("ItemSumADV11"), kScript)
                                        : f.runBlank({QStringLiteral("ADV11EF")}, kScript);
        const QString log = run.log.join('\n');
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << log.toStdString();
        EXPECT_EQ(run.lines("window: Форма АДВ-11").size(), 1) << log.toStdString();
        expectFormWroteBack(f);
    }
}

// The menu item has to hand the key ADV11R to the report program, and the pack must satisfy the
// same checks as in the direct run.
TEST(Adv11Run, MenuItemStartsTheRealReportProgram) {
    ProgramFolder f;
    prepare(f);
    const ProgramRun run = f.runMain(QStringLiteral("ItemSvodPF"), kScript);
    const QString log = run.log.join('\n');
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // One logged start is required before first() is called below, since an empty list has no
    // first entry.
    ASSERT_EQ(run.lines("arguments: ").size(), 1) << log.toStdString();
    EXPECT_TRUE(run.lines("arguments: ").first().startsWith("ADV11R"));
    EXPECT_EQ(run.lines("written: ").size(), 1) << log.toStdString();
    expectPack(f, log);
}
