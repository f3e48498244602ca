/*
 * Prepares a small form with fixed values, opens it in the preview window with cell editing
 * attached, and checks that two of its cells can be edited. If an output folder is named in the
 * environment, it also saves a picture of the window.
 */
#include "reports/frame/common/FrameFixture.h"

#include "platform/report/Report.h"
#include "platform/report/UserDataSet.h"
#include "platform/report/preview/PreviewWindow.h"
#include "reports/frame/PreviewChanges.h"
#include "reports/frame/VarOtch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

using namespace melta;

// A preview of a form with highlighted cells, as the report program shows it. With
// MELTA_SCREENSHOT_DIR set (under a real X server), the window is saved there as
// blank-preview.png.
TEST(Screenshot, PreviewWithHighlightedCells) {
    report::Variables vars;
    report::Report report(&vars);
    ASSERT_TRUE(report.tmpl().loadXml(test::cellsTemplateXml(), nullptr));
    // An empty data set stands in under the name used for the rows, so the form is prepared
    // without list records.
    report::UserDataSet noRows(0);
    report.addDataSet(QStringLiteral("Inval"), &noRows);
    vars.set(QStringLiteral("a1"), QStringLiteral("125 400"));
    vars.set(QStringLiteral("b1"), QStringLiteral("32 604"));
    vars.set(QStringLiteral("plain"), QStringLiteral("Итого"));
    // No InvalDataSet runs here to fill the totals, so they are set by hand.
    vars.set(QStringLiteral("sInvDoxGod"), QString());
    vars.set(QStringLiteral("sInvDoxMes1"), QString());
    QString error;
    ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
    // The window works on the report's own prepared pages through a pointer, so the report must
    // outlive it.
    report::PreviewWindow preview(&report.prepared());
    PreviewChanges changes(report, QStringLiteral("frAV_ESN"));
    changes.attach(preview);
    preview.setWindowTitle(ReportProgramTitle());
    preview.resize(900, 420);
    preview.show();
    preview.setZoom(1.0);
    // Handles the pending show and paint events before the window is examined or grabbed.
    QApplication::processEvents();
    const report::PreparedReport& p = report.prepared();
    EXPECT_TRUE(p.object(p.find(QStringLiteral("a1")))->isEditableCell());
    EXPECT_TRUE(p.object(p.find(QStringLiteral("b1")))->isEditableCell());
    const QString dir = qEnvironmentVariable("MELTA_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        // Saving does not create folders, so the whole path is made first.
        QDir().mkpath(dir);
        EXPECT_TRUE(preview.grab().save(dir + QStringLiteral("/blank-preview.png")));
    }
}
