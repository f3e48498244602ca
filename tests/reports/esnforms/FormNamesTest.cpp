/*
 * Builds the tax forms over no person in a temporary program folder and checks what arrives in the
 * report: the names the file writers read, the header defaults, the title texts and the page
 * counts. A form goes through beforeLoop with an open data module, afterLoop, loadTemplate and
 * writeVariables, in that order; prepare comes last, when the variables are there to be printed.
 * The settings and frame values are globals shared by the tests, so each form starts with
 * ResetFrameValues.
 */
#include "core/CommVar.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/Variables.h"
#include "reports/esn/ListInval.h"
#include "reports/esn/ReportAvEsn.h"
#include "reports/esn/ReportAvEsnN.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"
#include "reports/taxfiles/TaxFormNames.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace melta;

namespace {

// The form built over no person, as far as its variables go, in a fresh program folder.
void buildEmpty(ReportForm& form, report::Report& report, const QString& folder) {
    // The temporary folder is empty, so the work folder is made before the program starts in it.
    QDir(folder).mkpath(QStringLiteral("work"));
    StartReportProgram(folder);
    {
        // The module lives only for beforeLoop. It is destroyed before afterLoop, so the later
        // steps have to manage with what the form has kept.
        TDModOtch module;
        form.beforeLoop(module);
    }
    form.afterLoop();
    QString error;
    // A failed ASSERT leaves only this helper: the variables are then not written, but the calling
    // test goes on and reports further failures.
    ASSERT_TRUE(form.loadTemplate(report.tmpl(), &error)) << error.toStdString();
    form.writeVariables(report);
}

// Every page prepares; with MELTA_ESN_PNG set the pages are written there to be looked at.
void prepareAndDraw(report::Report& report, const QString& prefix, int pages) {
    QString error;
    ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
    EXPECT_EQ(report.prepared().pageCount(), pages) << prefix.toStdString();
    // Only a template with Memo112 has this page counter. The three memos read together give the
    // count padded to three digits, so 13 pages must print as "013".
    if (report.tmpl().findObject(QStringLiteral("Memo112"))) {
        const QString count = report.prepared().value(QStringLiteral("Memo54")) +
                              report.prepared().value(QStringLiteral("Memo57")) +
                              report.prepared().value(QStringLiteral("Memo112"));
        EXPECT_EQ(count, QString::number(pages).rightJustified(3, QLatin1Char('0')));
    }
    const QString out = qEnvironmentVariable("MELTA_ESN_PNG");
    // Unset and empty are treated alike: the checks above have run and no picture is written.
    if (out.isEmpty()) {
        return;
    }
    for (int i = 0; i < report.prepared().pageCount(); ++i) {
        report::PageRenderer::toImage(report.prepared().pages[i], 96)
            .save(QDir(out).filePath(prefix + QString::number(i + 1) + QStringLiteral(".png")));
    }
}

}  // namespace

// A writer never lacks a name: each variable it reads is set by the builder or drawn as a
// named object of the template, each object it reads is drawn.
TEST(EsnFormNames, BuildersGiveEveryNameTheirWritersRead) {
    struct Case {
        bool declaration;
        TaxForm form;
        int pages;  // without the optional sheets (the declaration has no personal sheets)
    } cases[] = {{false, TaxForm::AvEsn, 11}, {true, TaxForm::DeclEsn, 12}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        // The second round would otherwise start from the frame values the first form left behind.
        ResetFrameValues();
        AvEsnForm form(c.declaration);
        report::Variables vars;
        report::Report report(&vars);
        buildEmpty(form, report, dir.path());
        const TaxFormNames names = NamesOfTaxForm(c.form);
        for (const QString& v : names.variables) {
            // Either source will do for a variable. The checks do not stop at the first failure,
            // so one run lists all the missing names.
            EXPECT_TRUE(vars.isSet(v) || report.tmpl().findObject(v))
                << c.declaration << " variable " << v.toStdString();
        }
        for (const QString& o : names.objects) {
            EXPECT_TRUE(report.tmpl().findObject(o))
                << c.declaration << " object " << o.toStdString();
        }
        // These header names must be set as variables; unlike in the loop above, a template object
        // of the same name is not enough.
        for (const char* v : {"OGRN", "INNr", "INNb", "FioRuk", "FioBuh", "TelBuh", "VidDok",
                              "NomKorr", "OtchPer", "god", "mesc", "DateSign"}) {
            EXPECT_TRUE(vars.isSet(QString::fromLatin1(v))) << v;
        }
        // bPageRuk and bPageBuh are read here, after the build, because building the form settles
        // them. With both true the advance form has 11 + 1 + 1 = 13 pages, while the declaration
        // stays at 12.
        prepareAndDraw(report, c.declaration ? QStringLiteral("decl") : QStringLiteral("av"),
                       c.declaration ? c.pages : c.pages + (bPageRuk ? 1 : 0) + (bPageBuh ? 1 : 0));
    }
}

TEST(EsnFormNames, HeaderOfAnOrganisationWithoutSettings) {
    QTemporaryDir dir;
    ResetFrameValues();
    AvEsnForm form(false);
    report::Variables vars;
    report::Report report(&vars);
    buildEmpty(form, report, dir.path());
    // No FIRMA table: not an organisation; the defaults of the settings.
    EXPECT_EQ(vars.text(QStringLiteral("OGRN")), QStringLiteral("0000000000000"));
    EXPECT_EQ(vars.text(QStringLiteral("INNr")), QString());
    EXPECT_TRUE(bPageRuk);
    EXPECT_TRUE(bPageBuh);
    EXPECT_EQ(vars.text(QStringLiteral("VidDok")), QStringLiteral("1"));
    // With no stored period the calculation is that of the first quarter.
    EXPECT_EQ(vars.text(QStringLiteral("OtchPer")), QStringLiteral("3"));
    EXPECT_EQ(vars.text(QStringLiteral("NomKvart")), QStringLiteral("1"));
    EXPECT_EQ(vars.text(QStringLiteral("KatNp2")), QStringLiteral("4"));
    // The last of the fifteen digit cells of fb1. SetDigitCells writes an empty value as a single
    // 0 in that cell.
    EXPECT_EQ(vars.text(QStringLiteral("fb115")), QStringLiteral("0"));
}

TEST(EsnFormNames, SimpleFormPrepares) {
    QTemporaryDir dir;
    ResetFrameValues();
    AvEsnNForm form;
    report::Variables vars;
    report::Report report(&vars);
    buildEmpty(form, report, dir.path());
    // Without persons the head count is still written, as 0 and not as an empty text.
    EXPECT_EQ(vars.text(QStringLiteral("mes1")), QStringLiteral("0"));
    EXPECT_EQ(vars.text(QStringLiteral("kolmes1")), QStringLiteral("10"));
    prepareAndDraw(report, QStringLiteral("simple"), 6);
}

// The period and correction texts of the title: the advance-payment calculation prints the
// stored period and variant, the declaration the year and the number of the correction.
TEST(EsnFormNames, PeriodAndCorrectionOfTheTitle) {
    // A stored month below 3 counts as the first quarter, so 2 gives period "3" and quarter "1".
    // The declaration ignores the stored month and leaves the quarter empty. Variant 1 prints no
    // correction number in either form; variant 3 prints "3" in the calculation but "2" in the
    // declaration, one less than the variant.
    struct Case {
        bool declaration;
        int lastMes, variant;
        const char *otchPer, *nomKvart, *vidDok, *nomKorr, *mesc;
    } cases[] = {
        {false, 9, 3, "9", "3", "3", "3", "9 месяцев"},
        {true, 9, 3, "0", "", "3", "2", "12 месяцев"},  // the year's, after a 9-month report
        {false, 2, 1, "3", "1", "1", "", "3 месяца"},
        {true, 12, 1, "0", "", "1", "", "12 месяцев"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("work"));
        StartReportProgram(dir.path());
        // The steps of buildEmpty are repeated here because it starts the program itself and
        // leaves no place for these settings, which must be written after the start and before
        // beforeLoop.
        ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iLastMes"), c.lastMes);
        ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iVarFOtch"), c.variant);
        ResetFrameValues();
        AvEsnForm form(c.declaration);
        report::Variables vars;
        report::Report report(&vars);
        {
            TDModOtch module;
            form.beforeLoop(module);
        }
        form.afterLoop();
        QString error;
        // Here the ASSERT stands in the test itself, so a template that fails to load ends the
        // test and the remaining cases are not run.
        ASSERT_TRUE(form.loadTemplate(report.tmpl(), &error));
        form.writeVariables(report);
        // Names the case in a failure, for example "1/9" for the declaration after a nine-month
        // report.
        const std::string what = std::to_string(c.declaration) + "/" + std::to_string(c.lastMes);
        EXPECT_EQ(vars.text(QStringLiteral("OtchPer")), QString::fromUtf8(c.otchPer)) << what;
        EXPECT_EQ(vars.text(QStringLiteral("NomKvart")), QString::fromUtf8(c.nomKvart)) << what;
        EXPECT_EQ(vars.text(QStringLiteral("VidDok")), QString::fromUtf8(c.vidDok)) << what;
        EXPECT_EQ(vars.text(QStringLiteral("NomKorr")), QString::fromUtf8(c.nomKorr)) << what;
        EXPECT_EQ(vars.text(QStringLiteral("mesc")), QString::fromUtf8(c.mesc)) << what;
        // The declaration differs from the calculation in its defaults: KatNp2 is "3" where the
        // calculation has "4", and the zeros stand in OGRNIP while OGRN is empty.
        if (c.declaration) {
            EXPECT_EQ(vars.text(QStringLiteral("KatNp1")), QStringLiteral("0")) << what;
            EXPECT_EQ(vars.text(QStringLiteral("KatNp2")), QStringLiteral("3")) << what;
            EXPECT_EQ(vars.text(QStringLiteral("OGRN")), QString()) << what;
            EXPECT_EQ(vars.text(QStringLiteral("OGRNIP")), QStringLiteral("000000000000000"));
        }
    }
}
