#include "Fixture.h"
#include "HostProcess.h"
#include "reports/common/ConfirmationAnswer.h"
#include "reports/common/EntryRun.h"
#include "reports/common/KeptFile.h"
#include "reports/common/TaxFile.h"
#include "reports/frame/common/FrameFixture.h"

#include "core/CommVar.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MessageBox.h"
#include "reports/esn/ReportAvEsn.h"
#include "reports/esn/ReportAvEsnN.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/TFormYslov.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/PfrEntries.h"
#include "reports/taxfiles/WriteFileAvEsn.h"
#include "reports/taxfiles/WriteFileDeclEsn.h"
#include "reports/taxfiles/WriteFileDeclPf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace melta;
using test::ExpectIndicatorCount;
using test::OemLines;
using test::ReadWhole;
using test::TaxFileFolder;
using test::TaxFilePath;

namespace {

using Writer = test::TaxFileWriter;

// One regular employee of the sample, ФЕДОРОВ: 30 000 a month from before the year, half of
// 2004 closed, the organisation with the regression right.
void prepareFolder(const QString& folder) {
    test::CreateValueTables(folder);
    test::SetIniKey(folder, QStringLiteral("iLastMes"), QStringLiteral("6"));
}

int fedorovRow() {
    QStringList surnames;
    for (const demo::DemoPerson& p : demo::demoPersons()) {
        surnames << p.surname;
    }
    surnames.sort();
    return static_cast<int>(surnames.indexOf(QStringLiteral("ФЕДОРОВ")));
}

// Runs the entry for ФЕДОРОВ's card; the preview is closed and, in the electronic-file dialog,
// the real writer writes the built form with the stamp clock fixed.
test::EntryRun runEntry(const std::function<void()>& entry, Writer writer) {
    const int row = fedorovRow();
    test::EntryAnswers answers;
    answers.conditions = [row](frame::TFormYslov* d) {
        d->RadioGroupFilSpis->setItemIndex(2);
        d->RadioGroupFilSpis->RxDBLookComboSpis->setRow(row);
        d->DateEditSost->setDate(QDate(2004, 7, 15));
    };
    answers.file = test::WriteTaxFile(writer, QDateTime(QDate(2004, 7, 15), QTime(10, 30)));
    const test::EntryRun run = test::RunEntry(entry, answers);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    return run;
}

void expectGolden(const QString& path, const QString& golden) {
    test::ExpectGolden(ReadWhole(path),
                       QStringLiteral(MELTA_SOURCE_DIR "/tests/reports/esne2e/") + golden);
}

// Figures of ФЕДОРОВ worked out by hand on the 2004 scale, which the kept files hold. The
// advance payments are the half-year's (base 180 000; budget 28 000 + 15.8 % of 80 000; PFR
// 14 000 + 7.9 %; FSS 4 000 + 2.2 %; FFOMS 200 + 0.1 %; TFOMS 3 400 + 1.9 %); the
// declaration is the year's whatever the stored period (base 360 000; PFR 29 800 + 3.95 % of
// 60 000; FFOMS 400 + 0.1 %; TFOMS 7 200 + 0.9 %).
const char* const kHalfYearFigures[] = {
    "П000020010003:180000", "П000020020003:40640", "П000020020004:5760", "П000020020005:280",
    "П000020020006:4920",   "П000020030003:20320", "П000020060003:20320"};
const char* const kYearFigures[] = {"П000020010003:360000", "П000020020005:460",
                                    "П000020020006:7740", "П000020030003:32170"};

template <std::size_t N>
void expectHandFigures(const QString& path, const char* const (&figures)[N]) {
    const QStringList lines = OemLines(path);
    for (const char* line : figures) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    }
}

template <std::size_t N>
void runToGolden(const std::function<void()>& entry, Writer writer, const QString& golden,
                 int indicators, const char* const (&figures)[N]) {
    const test::EntryRun run = runEntry(entry, writer);
    EXPECT_EQ(run.conditionDialogs, 1) << "the conditions are asked once";
    ASSERT_TRUE(run.offered);
    ASSERT_TRUE(run.written);
    expectGolden(TaxFilePath(), golden);
    ExpectIndicatorCount(OemLines(TaxFilePath()), indicators);
    expectHandFigures(TaxFilePath(), figures);
}

// The writer declines to replace an existing file when the user says no, before composing it.
void declinedOverwriteKeepsTarget(const std::function<void()>& entry, Writer writer) {
    ASSERT_TRUE(QDir().mkpath(TaxFileFolder()));
    const QString path = TaxFilePath();
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const test::ConfirmationAnswer no(ui::No);
    const test::EntryRun run = runEntry(entry, writer);
    EXPECT_TRUE(run.offered);
    EXPECT_FALSE(run.written);
    EXPECT_EQ(no.questions().size(), 1);
    EXPECT_EQ(ReadWhole(path), QByteArray("old"));
    EXPECT_EQ(QDir(TaxFileFolder()).entryList(QDir::Files),
              QStringList{QFileInfo(path).fileName()});
}

void startProgramWithoutTelephones() {
    StartReportProgram(test::ProgramFolder());
    InstallEsnFormEntries();
}

void startProgram() {
    startProgramWithoutTelephones();
    // The service telephones: without them the advance file wants the home telephones of the
    // personal sheets, which are not printed for a head and an accountant with an INN.
    ProgIni->writeString(QStringLiteral("Firma"), QStringLiteral("sTelRuk"),
                         QStringLiteral("22-33-44"));
    ProgIni->writeString(QStringLiteral("Firma"), QStringLiteral("sTelBuh"),
                         QStringLiteral("22-33-45"));
}

void avEsn() {
    ReportAvEsn();
}

}  // namespace

TEST(EsnFiles, AdvancePaymentsFileMatchesTheKeptFile) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startProgram();
    runToGolden(avEsn, &WriteFileAvEsn, QStringLiteral("avesn.txt"), 350, kHalfYearFigures);
}

TEST(EsnFiles, DeclarationAsksConditionsOnceAndMatchesTheKeptFile) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startProgram();
    runToGolden(RunDeclEsn, &WriteFileDeclEsn, QStringLiteral("declesn.txt"), 348, kYearFigures);
}

TEST(EsnFiles, DeclinedOverwriteLeavesTheTargetUntouched) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startProgram();
    {
        SCOPED_TRACE("AVESN");
        declinedOverwriteKeepsTarget(avEsn, &WriteFileAvEsn);
    }
    {
        SCOPED_TRACE("DECLESN");
        declinedOverwriteKeepsTarget(RunDeclEsn, &WriteFileDeclEsn);
    }
}

// A head and an accountant with an INN and no service telephone: their personal sheets are not
// printed, so the home telephones go out blank instead of stopping the file.
TEST(EsnFiles, AdvanceFileWithoutServiceTelephones) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startProgramWithoutTelephones();
    ASSERT_TRUE(QDir().mkpath(TaxFileFolder()));
    const auto run = runEntry(avEsn, &WriteFileAvEsn);
    ASSERT_TRUE(run.offered);
    ASSERT_TRUE(run.written);
    const QStringList lines = OemLines(TaxFilePath());
    EXPECT_TRUE(lines.contains(QStringLiteral("ТелДомРук:")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ТелДомБух:")));
}

// The PFR declaration asks its conditions once too, and its file is written.
TEST(PfrFiles, DeclarationAsksConditionsOnce) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startProgram();
    InstallPfrEntries();
    ASSERT_TRUE(QDir().mkpath(TaxFileFolder()));
    const auto run = runEntry(RunDeclPf, &WriteFileDeclPf);
    EXPECT_EQ(run.conditionDialogs, 1);
    EXPECT_TRUE(run.offered);
    EXPECT_TRUE(run.written);
}
