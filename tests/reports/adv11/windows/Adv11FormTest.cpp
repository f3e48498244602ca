// The ADV-11 statement form offscreen over the sample.
#include "core/CommVar.h"
#include "demo/DemoFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/export/PictureExport.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/TMoneyEdit.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/ReportAdv11.h"
#include "reports/pfr/TFormADV11.h"
#include "support/ReportDemoSuite.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace melta;

namespace {

// Drives the real form without showing it. The checks read the widgets, the ini file or the report
// variables, depending on how far the values have travelled.
class Adv11Form : public test::ReportDemoSuite {
protected:
    void SetUp() override {
        ReportDemoSuite::SetUp();
        GodPF = 2004;
        // These keys are written after the base SetUp and before a form is built, because
        // LoadADV11 of the form reads them.
        for (const char* k : {"bCB1", "bCB2", "bCB3", "bCB5", "sDateSost", "sBegStr1"}) {
            ProgIni->writeString("ADV11", k, "");
        }
    }
    // QCheckBox::click acts like a user's click and emits the clicked signal, which setChecked
    // would not do.
    static void click(QCheckBox* box) { box->click(); }
    // The form is never shown, so isVisible would be false for all of its widgets. isHidden tells
    // whether a widget was hidden explicitly.
    static bool shown(const TFormADV11::Row& row) {
        return !row.year->isHidden() && !row.str->isHidden() && !row.nak->isHidden();
    }
    // Takes the path of printing: values from the widgets, then report variables. The organisation
    // table must stand on its first record before SetVarsADV11 reads it. The variables are
    // returned by value, so they outlive the local module.
    report::Variables vars(const TFormADV11& form) {
        TDModOtch module;
        module.ApTFirma.open();
        module.ApTFirma.table().first();
        report::Variables v;
        SetVarsADV11(v, form.values(), module.ApTFirma.table());
        return v;
    }
};

}  // namespace

TEST_F(Adv11Form, ABoxShowsItsRowAndTheNextBoxAndClearingClearsTheLaterRows) {
    TFormADV11 form;
    form.LoadADV11();
    auto& beg = form.rows[Adv11Beg];
    // At the start only the first box of this group is offered. The payment group differs because
    // its first row is set by default.
    EXPECT_FALSE(beg[0].box->isChecked());
    EXPECT_FALSE(shown(beg[0]));
    EXPECT_TRUE(beg[1].box->isHidden());
    EXPECT_TRUE(form.rows[Adv11Ypl][0].box->isChecked());
    EXPECT_TRUE(shown(form.rows[Adv11Ypl][0]));
    // Each click opens one more step: the row of the clicked box and the box of the next row. Box
    // 3 stays hidden until box 2 is checked.
    click(beg[0].box);
    EXPECT_TRUE(shown(beg[0]));
    EXPECT_FALSE(beg[1].box->isHidden());
    EXPECT_TRUE(beg[2].box->isHidden());
    click(beg[1].box);
    click(beg[2].box);
    EXPECT_TRUE(shown(beg[2]));
    // All three rows are set at this point, so one click must uncheck and hide the later two as
    // well.
    click(beg[0].box);  // clear row 1
    for (int r = 0; r < 3; ++r) {
        EXPECT_FALSE(beg[r].box->isChecked()) << r;
        EXPECT_FALSE(shown(beg[r])) << r;
    }
    EXPECT_TRUE(beg[1].box->isHidden());
    EXPECT_TRUE(beg[2].box->isHidden());
}

TEST_F(Adv11Form, TotalsAndTheStatementDateAsPrinted) {
    TFormADV11 form;
    form.LoadADV11();
    auto& beg = form.rows[Adv11Beg];
    click(beg[0].box);
    click(beg[1].box);
    beg[0].str->setTextAsFloat(*Money::parse(QStringLiteral("1234.56")));
    beg[1].str->setTextAsFloat(*Money::parse(QStringLiteral("0.45")));
    // the payment row stays set with zero amounts; nothing of the debt at the end is set
    const struct {
        // The first date prints without its leading zero and with the month in words. 31 February
        // is no date, so the text falls back to 31 December of the year.
        const char* date;
        const char* printed;
    } dates[] = {{"05.03.2004", "\"5\" марта 2004 года"}, {"31.02.2004", "\"31\" декабря 2004"}};
    for (const auto& d : dates) {
        form.DateEditSost->setText(QString::fromLatin1(d.date));
        const report::Variables v = vars(form);
        EXPECT_EQ(v.text("DataSostoyan"), QString::fromUtf8(d.printed)) << d.date;
        // The total is rounded after adding: 1234.56 + 0.45 = 1235.01 gives 1235. The rows are
        // rounded one by one, so the second prints 0.
        EXPECT_EQ(v.text("itog1"), QStringLiteral("1235"));
        EXPECT_EQ(v.text("itog2"), QStringLiteral("0"));
        EXPECT_EQ(v.text("itog3"), QStringLiteral("0"));
        // No row of the debt at the end is set, so its totals are empty, unlike the zero totals of
        // the payment group. The year of an unset row is empty too.
        EXPECT_EQ(v.text("itog5"), QString());
        EXPECT_EQ(v.text("itog6"), QString());
        EXPECT_EQ(v.text("DolgBegStr1"), QStringLiteral("1235"));
        EXPECT_EQ(v.text("DolgBegStr2"), QStringLiteral("0"));
        EXPECT_EQ(v.text("DolgBegY3"), QString());
        EXPECT_EQ(v.text("NachPriz"), QStringLiteral("М"));
    }
}

TEST_F(Adv11Form, ValuesComeBackAtTheNextStart) {
    {
        TFormADV11 form;
        form.LoadADV11();
        click(form.rows[Adv11Beg][0].box);
        form.rows[Adv11Beg][0].year->setValue(2003);
        form.rows[Adv11Beg][0].str->setTextAsFloat(*Money::parse(QStringLiteral("1234.5")));
        // Item 0 of the combo box is "Р", the same number that is stored for a regressive year.
        form.ComboTarif->setCurrentIndex(0);
        form.SpinEditChisLic->setValue(12);
        form.DateEditSost->setText(QStringLiteral("20.01.2005"));
        // The form is closed through done, as a dialog is, and the stored values are checked after
        // that. The block then destroys it, so the second form can get the values only from the
        // ini.
        form.done(0);
    }
    EXPECT_EQ(ProgIni->readString("ADV11", "sBegStr1", {}), QStringLiteral("1234.50"));
    TFormADV11 again;
    again.LoadADV11();
    EXPECT_TRUE(again.rows[Adv11Beg][0].box->isChecked());
    EXPECT_EQ(again.rows[Adv11Beg][0].year->value(), 2003);
    // The edit shows a thousands separator, while the ini keeps the plain 1234.50. A separator in
    // the stored text would be a different format.
    EXPECT_EQ(again.rows[Adv11Beg][0].str->text(), QStringLiteral("1,234.50"));
    EXPECT_EQ(again.ComboTarif->currentText(), QStringLiteral("Р"));
    EXPECT_EQ(again.SpinEditChisLic->value(), 12);
    EXPECT_EQ(again.DateEditSost->text(), QStringLiteral("20.01.2005"));
}

TEST_F(Adv11Form, StatementRendersAsOnePicture) {
    TFormADV11 form;
    form.LoadADV11();
    click(form.rows[Adv11Beg][0].box);
    form.rows[Adv11Beg][0].str->setTextAsFloat(*Money::parse(QStringLiteral("1000.40")));
    TDModOtch module;
    module.ApTFirma.open();
    module.ApTFirma.table().first();
    report::Report report;
    PrepareADV11(report, form.values(), module.ApTFirma.table());
    // The page count is asserted before exporting, because the test expects the whole statement in
    // a single picture.
    ASSERT_EQ(report.prepared().pageCount(), 1);
    report::PictureExport png(report::PictureExport::Png);
    const QString path = dir_->filePath("adv11.png");
    QString error;
    ASSERT_TRUE(png.exportReport(report.prepared(), path, &error)) << error.toStdString();
    const QImage page(path);
    // The exact pixel size is fixed, so a change of the page format or the export scale shows up
    // here.
    EXPECT_EQ(page.width(), 794);
    EXPECT_EQ(page.height(), 1123);
    // If the variable is set, it names the folder for a copy to look at. The result of save is not
    // checked, so a failed copy does not fail the test.
    if (qEnvironmentVariableIsSet("MELTA_KEEP_PICTURES")) {
        page.save(qEnvironmentVariable("MELTA_KEEP_PICTURES") + "/adv11.png");
    }
}
