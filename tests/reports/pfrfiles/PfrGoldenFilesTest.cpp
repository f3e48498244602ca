// "AVPF" and "DECLPF" over the sample folder, from their entries through the real library
// to the tax-service files and the description files of the tax service's input program,
// compared byte for byte with the files kept beside this test.
#include "Fixture.h"
#include "HostProcess.h"
#include "reports/common/EntryRun.h"
#include "reports/common/KeptFile.h"
#include "reports/common/TaxFile.h"
#include "reports/frame/common/FrameFixture.h"

#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/LookupCombo.h"
#include "reports/frame/GniWriters.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/frame/TFormYslov.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/PfrEntries.h"
#include "reports/pfr/ReportAvPf.h"
#include "reports/taxfiles/TaxFileBinding.h"
#include "reports/taxfiles/WriteFileAvPf.h"
#include "reports/taxfiles/WriteFileDeclPf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSpinBox>

using namespace melta;
using test::ExpectIndicatorCount;
using test::OemLines;
using test::ReadWhole;
using test::TaxFilePath;

namespace {

using Writer = test::TaxFileWriter;

// Persons of each pension age group on a flat monthly salary: ИВАНОВ (born 1948, group 52)
// 42 000, НИКИТИН (1956, group 53) 55 000 and ФЕДОРОВ (1967, group 67) 30 000 the whole year;
// ЗАХАРОВА (1951, group 52) 12 500 until she leaves in March and АНДРЕЕВ (1990, group 67)
// 10 000 from July, both below the first bracket. Only their cards are marked; the run takes
// the marked cards.
const char* const kChosen[] = {"ИВАНОВ", "НИКИТИН", "ФЕДОРОВ", "ЗАХАРОВА", "АНДРЕЕВ"};
// The advance payments of nine months; the declaration of the year.
constexpr int kAdvanceMonths = 9;
constexpr int kYearMonths = 12;

bool isChosen(const QString& surname) {
    for (const char* s : kChosen) {
        if (surname == QString::fromUtf8(s)) {
            return true;
        }
    }
    return false;
}

void prepareFolder(const QString& folder) {
    test::CreateValueTables(folder);
    test::SetIniKey(folder, QStringLiteral("iStartMes"), QStringLiteral("1"));
    test::SetIniKey(folder, QStringLiteral("iLastMes"), QString::number(kAdvanceMonths));
    test::EditRows(folder, test::kYearFolder + QStringLiteral("SPIS.DBF"), [](test::RowFill& row) {
        row.number("INSERT", isChosen(row.textOf("SURNAME").trimmed()) ? 1 : 0);
        return true;
    });
    // A description file of an earlier run with a key no form writes.
    QDir(folder).mkpath(QStringLiteral("TMP"));
    for (const char* name : {"TMP/1151058.itf", "TMP/1151065.itf"}) {
        QFile old(folder + QLatin1Char('/') + QString::fromLatin1(name));
        if (old.open(QIODevice::WriteOnly)) {
            old.write(text::toAnsi(QStringLiteral("[Values]\r\nП000099999999=5\r\n")));
        }
    }
}

// Runs the entry over the marked cards, months 1 to lastMonth, compiled on 15.10.2004; the
// preview is closed and the electronic-file dialog is answered by file.
test::EntryRun runEntry(const std::function<void()>& entry, int lastMonth,
                        const test::FileAnswer& file) {
    test::EntryAnswers answers;
    answers.conditions = [lastMonth](frame::TFormYslov* d) {
        d->RadioGroupFilSpis->setItemIndex(0);
        d->SpinEditMes1->setValue(1);
        d->SpinEditMes2->setValue(lastMonth);
        d->DateEditSost->setDate(QDate(2004, 10, 15));
    };
    answers.file = file;
    return test::RunEntry(entry, answers);
}

// The real writer with the stamp clock fixed, into the target folder.
test::FileAnswer writeWith(Writer writer) {
    return test::WriteTaxFile(writer, QDateTime(QDate(2004, 10, 15), QTime(9, 5, 7)));
}

// The bytes against the kept file; a differing output is left in the temporary folder.
void expectGolden(const QByteArray& actual, const QString& golden) {
    test::ExpectGolden(actual,
                       QStringLiteral(MELTA_SOURCE_DIR "/tests/reports/pfrfiles/") + golden);
}

// Lines of the file that must stand in it as they are.
void expectLines(const QStringList& lines, std::initializer_list<const char*> expected) {
    for (const char* line : expected) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    }
}

void startProgram() {
    StartReportProgram(test::ProgramFolder());
    InstallPfrEntries();
    RegisterTaxFileWriters();
    // Service telephones: the head and the accountant have an INN, so their personal sheets
    // (with the home telephones) are not printed.
    ProgIni->writeString(QStringLiteral("Firma"), QStringLiteral("sTelRuk"),
                         QStringLiteral("22-33-44"));
    ProgIni->writeString(QStringLiteral("Firma"), QStringLiteral("sTelBuh"),
                         QStringLiteral("22-33-45"));
}

void avPf() {
    RunEntryNamed(QStringLiteral("ReportAvPf"));
}

struct Typed {
    const char* key;
    const char* value;
    const char* type;
};

// "сброс в ОГНИ" after the entry: with [Main] sPathSoftOut empty the file goes to TMP\ of the
// program folder, is turned into <code>.itf and deleted. The description file is compared with
// the kept one once its date and time, the moment of this run's file stamp, are put back to
// the kept ones.
void ogniToGolden(const std::function<void()>& entry, int lastMonth, const QString& code,
                  std::initializer_list<Typed> typed) {
    const test::EntryRun run = runEntry(entry, lastMonth, [](frame::TFormSelectProg* f) {
        f->OgniClick();
        f->reject();
        return true;
    });
    ASSERT_TRUE(run.offered);
    EXPECT_EQ(run.messages,
              QStringList{QStringLiteral("Файл для приема в программу ОГНИ сформирован.")});
    const QString folder = test::ProgramFolder() + QStringLiteral("/TMP");
    EXPECT_EQ(ProgIni->readString(QStringLiteral("Main"), QStringLiteral("sPathSoftOut"), {}),
              sPathProg + QStringLiteral("TMP\\"));
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("O*")}, QDir::Files).isEmpty())
        << "the exchange file is deleted";
    const QString path = folder + QLatin1Char('/') + code + QStringLiteral(".itf");
    QString text = text::fromAnsi(ReadWhole(path));
    const QString date = QStringLiteral("DateCalc=") + FileStampTime.toString("dd.MM.yyyy");
    const QString time = QStringLiteral("TimeCalc=") + FileStampTime.toString("hh:mm:ss");
    ASSERT_TRUE(text.contains(QStringLiteral("\r\n") + date + QStringLiteral("\r\n")))
        << date.toStdString();
    ASSERT_TRUE(text.contains(QStringLiteral("\r\n") + time + QStringLiteral("\r\n")))
        << time.toStdString();
    text.replace(date, QStringLiteral("DateCalc=15.10.2004"));
    text.replace(time, QStringLiteral("TimeCalc=09:05:07"));
    expectGolden(text::toAnsi(text), code + QStringLiteral(".itf"));

    const ini::IniFile itf(path);
    EXPECT_EQ(itf.readString(QStringLiteral("Description"), QStringLiteral("VerProgr"), {}),
              QStringLiteral("МЕЛТА 4"));
    EXPECT_FALSE(itf.valueExists(QStringLiteral("Values"), QStringLiteral("П000099999999")))
        << "a key of the earlier run";
    for (const Typed& t : typed) {
        const QString key = QString::fromUtf8(t.key);
        EXPECT_EQ(itf.readString(QStringLiteral("Values"), key, QStringLiteral("-")),
                  QString::fromUtf8(t.value))
            << t.key;
        EXPECT_EQ(itf.readString(QStringLiteral("Types"), key, QStringLiteral("-")),
                  QString::fromUtf8(t.type))
            << t.key;
    }
}

}  // namespace

TEST(PfrGoldenFiles, AdvancePaymentsFile) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startProgram();
    const test::EntryRun run = runEntry(avPf, kAdvanceMonths, writeWith(&WriteFileAvPf));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    ASSERT_TRUE(run.offered);
    ASSERT_TRUE(run.written);
    expectGolden(ReadWhole(TaxFilePath()), QStringLiteral("avpf.txt"));
    const QStringList lines = OemLines(TaxFilePath());
    ExpectIndicatorCount(lines, 379);
    // Nine months on the 2004 scale (insurance part 14 % to 100 000, 14 000 + 7.9 % to
    // 300 000, 29 800 + 3.95 % to 600 000; group 53 12 / 2 %, 12 000 + 6.7 % / 2 000 + 1.2 %,
    // 25 400 + 3.35 % / 4 400 + 0.6 %; group 67 8 / 6 %, 8 000 + 4.5 % / 6 000 + 3.4 %,
    // 17 000 + 2.25 % / 12 800 + 1.7 %):
    // ИВАНОВ 378 000: 29 800 + 3.95 % of 78 000 = 32 881; ЗАХАРОВА 37 500: 14 % = 5 250;
    // НИКИТИН 495 000: 25 400 + 3.35 % of 195 000 = 31 932.50, funded 4 400 + 1 170 = 5 570;
    // ФЕДОРОВ 270 000: 8 000 + 4.5 % of 170 000 = 15 650, funded 6 000 + 5 780 = 11 780;
    // АНДРЕЕВ 30 000: 8 % = 2 400, funded 6 % = 1 800.
    // July: ИВАНОВ 29 326 - 26 008 = 3 318, НИКИТИН 28 247.50 - 26 405 = 1 842.50,
    // ФЕДОРОВ 12 950 - 11 600 = 1 350, АНДРЕЕВ 800; together 7 311, the first month of
    // section 1. The first bracket: group 52 37 500 at 14 %, group 67 30 000 at 8 and 6 %.
    expectLines(lines,
                {"ПризПериодОтч:9",           "НомерПериодОтч:03",     "ДатаДок:15.10.2004",
                 "П000010001000:45286552000", "П000020010003:415500",  "П000020010004:495000",
                 "П000020010005:300000",      "П000020030003:38131",   "П000020030004:31933",
                 "П000020030005:18050",       "П000020030006:88114",   "П000020040004:5570",
                 "П000020040005:13580",       "П000020040006:19150",   "П000020032003:3318",
                 "П000020032004:1843",        "П000020032005:2150",    "П000010003000:7311",
                 "П000220010004:37500",       "П000220010006:14.00",   "П000220010007:5250",
                 "П000220010206:8.00",        "П000220010208:6.00",    "П000220010209:1800",
                 "П000220030304:873000",      "П000220050304:1210500", "П000220050310:5"});
}

TEST(PfrGoldenFiles, DeclarationFile) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startProgram();
    const test::EntryRun run = runEntry(RunDeclPf, kYearMonths, writeWith(&WriteFileDeclPf));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    EXPECT_EQ(run.conditionDialogs, 1);
    ASSERT_TRUE(run.offered);
    ASSERT_TRUE(run.written);
    expectGolden(ReadWhole(TaxFilePath()), QStringLiteral("declpf.txt"));
    const QStringList lines = OemLines(TaxFilePath());
    ExpectIndicatorCount(lines, 380);
    // The year on the same scale: ИВАНОВ 504 000: 29 800 + 3.95 % of 204 000 = 37 858;
    // НИКИТИН 660 000, past 600 000: 25 400 + 10 050 = 35 450, funded 4 400 + 1 800 = 6 200;
    // ФЕДОРОВ 360 000: 17 000 + 2.25 % of 60 000 = 18 350, funded 12 800 + 1 020 = 13 820;
    // АНДРЕЕВ 60 000: 4 800 and 3 600; ЗАХАРОВА as in the advance payments.
    // November: НИКИТИН reaches 600 000 (35 450 - 33 775 = 1 675), December adds nothing.
    expectLines(
        lines,
        {"ПризПериодОтч:0",      "П000010000100:10",     "П000020010003:541500",
         "П000020010004:660000", "П000020010005:420000", "П000020030003:43108",
         "П000020030004:35450",  "П000020030005:23150",  "П000020030006:101708",
         "П000020040004:6200",   "П000020040005:17420",  "П000020040006:23620",
         "П000020033004:1675",   "П000020034004:0",      "П000220010206:8.000",
         "П000220010207:4800",   "П000220010209:3600",   "П000220040104:660000",
         "П000220040107:35450",  "П000220040109:6200",   "П000010002000:18210202020061000160"});
}

TEST(PfrGoldenFiles, AdvancePaymentsDescriptionFile) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startProgram();
    // The OKATO stays a text; a code of several lines keeps its last value.
    ogniToGolden(avPf, kAdvanceMonths, QStringLiteral("1151058"),
                 {{"П000010001000", "45286552000", "100"},
                  {"П000010002000", "1010620", "6"},
                  {"П000010003000", "1950", "6"},
                  {"П000020030006", "88114", "6"},
                  {"П000220010006", "14", "6"},
                  {"П000220010306", "0", "6"}});
}

TEST(PfrGoldenFiles, DeclarationDescriptionFile) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startProgram();
    // The budget code of 20 digits stays a text, whole.
    ogniToGolden(RunDeclPf, kYearMonths, QStringLiteral("1151065"),
                 {{"П000010000100", "10", "6"},
                  {"П000010001000", "45286552000", "100"},
                  {"П000010002000", "18210202020061000160", "100"},
                  {"П000020030004", "35450", "6"},
                  {"П000220010208", "6", "6"},
                  {"П000220010306", "0", "6"}});
}
