// The demo's ESN declaration as the viewer's Excel button writes it, opened by LibreOffice Calc
// and read back as CSV: its figures stand where the form has them.
#include "Fixture.h"
#include "HostProcess.h"
#include "reports/common/EntryRun.h"
#include "reports/frame/common/FrameFixture.h"

#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/LookupCombo.h"
#include "reports/esn/ReportAvEsnN.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/TFormYslov.h"
#include "reports/frame/VarOtch.h"
#include "viewer/TMlFrBIFFExport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

using namespace melta;

namespace {

void prepareFolder(const QString& folder) {
    test::CreateValueTables(folder);
    test::SetIniKey(folder, QStringLiteral("iLastMes"), QStringLiteral("6"));
}

// The workbook as LibreOffice reads it, one CSV text per sheet.
QString toCsv(const QString& soffice, const QString& xls) {
    const QString folder = QFileInfo(xls).path();
    QProcess convert;
    convert.start(soffice,
                  {"-env:UserInstallation=" + QUrl::fromLocalFile(folder + "/profile").toString(),
                   "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                   "--outdir", folder, xls});
    EXPECT_TRUE(convert.waitForFinished(180000));
    QFile csv(folder + "/" + QFileInfo(xls).completeBaseName() + ".csv");
    EXPECT_TRUE(csv.open(QIODevice::ReadOnly)) << convert.readAllStandardError().toStdString();
    return QString::fromUtf8(csv.readAll());
}

// The non-empty fields after the line code in the row that holds it (quoted texts left out).
QStringList figuresOf(const QString& csv, const QString& code) {
    for (QString row : csv.split(QLatin1Char('\n'))) {
        row.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
        const QStringList fields = row.split(QLatin1Char(','), Qt::SkipEmptyParts);
        const qsizetype at = fields.indexOf(code);
        if (at >= 0) {
            return fields.mid(at + 1);
        }
    }
    return {};
}

}  // namespace

TEST(EsnWorkbook, DeclarationOpensInACalcWithItsFigures) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    StartReportProgram(test::ProgramFolder());
    InstallEsnFormEntries();
    const QString xls = QDir(test::ProgramFolder()).filePath(QStringLiteral("decl.xls"));
    QString error;
    bool exported = false;
    test::EntryAnswers answers;
    // One regular employee of the sample, ФЕДОРОВ: 30 000 a month through 2004.
    answers.conditions = [](frame::TFormYslov* d) {
        d->RadioGroupFilSpis->setItemIndex(2);
        ui::LookupCombo* person = d->RadioGroupFilSpis->RxDBLookComboSpis;
        person->setRow(person->findText(QStringLiteral("ФЕДОРОВ"), Qt::MatchStartsWith));
    };
    // The choices Viewrep's form keeps for its Excel button, but one sheet for all pages.
    answers.preview = [&](report::PreviewWindow* preview) {
        viewer::TMlFrBIFFExport filter;
        filter.showDialog = false;
        filter.ConvertToNumber = filter.SaveTextCellFormat = filter.SaveFont = true;
        filter.SaveFrame = filter.SaveFormat = filter.MergeCell = true;
        exported = filter.exportReport(*preview->report(), xls, &error);
        return true;
    };
    answers.file = test::DeclineFile();
    test::RunEntry(RunDeclEsn, answers);
    ASSERT_TRUE(exported) << error.toStdString();

    const QString csv = toCsv(soffice, xls);
    ASSERT_FALSE(csv.isEmpty());
    // Figures of ФЕДОРОВ's year (the declaration covers the year: base 360 000 on the 2004
    // scale, third bracket): budget 59 600 + 7,9 % of 60 000 = 64 340; FSS 8 400 + 1,1 % =
    // 9 060; FFOMS 400 + 0,1 % = 460; TFOMS 7 200 + 0,9 % = 7 740; the PFR deduction
    // 29 800 + 3,95 % of 60 000 = 32 170. Each line of the form is one row with its code and its
    // figures for the budget and the funds, in their columns.
    const std::pair<const char*, QStringList> lines[] = {
        {"0100", {"360000", "360000", "360000", "360000"}},
        {"0200", {"64340", "9060", "460", "7740"}},
        {"0300", {"32170"}},
        {"0600", {"32170", "9060", "460", "7740"}},
    };
    for (const auto& [code, figures] : lines) {
        EXPECT_EQ(figuresOf(csv, QString::fromLatin1(code)), figures) << code;
    }
}
