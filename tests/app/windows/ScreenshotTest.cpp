// Pictures of the start dialog and the main window over the sample folder for the
// documentation. Runs only when MELTA_SCREENSHOTS names a folder (made under Xvfb:
// MELTA_SCREENSHOTS=docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run build/bin/test_app_windows
// --gtest_filter='Screenshots.*').

#include "app/TFormMain.h"
#include "app/TStartForm.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/SpisDModule.h"
#include "demo/DemoFolder.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Translations.h"

#include "support/Application.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace melta;

namespace {

QString screenshotFolder() {
    return qEnvironmentVariable("MELTA_SCREENSHOTS");
}

void save(QWidget& w, const QString& name) {
    w.show();
    // Showing only queues the first layout and paint events, and handling them can post more, so
    // several passes run before the window is grabbed.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    // ASSERT_TRUE returns from save() alone, so the test body carries on after a picture that
    // could not be written.
    ASSERT_TRUE(w.grab().save(QDir(screenshotFolder()).filePath(name)));
}

}  // namespace

TEST(Screenshots, StartDialogAndMainWindow) {
    if (screenshotFolder().isEmpty())
        GTEST_SKIP() << "MELTA_SCREENSHOTS not set";
    auto& app = melta::test::application();
    ui::loadQtTranslations(app);
    CollateInit();
    // Declared ahead of the modules and the window, so it is destroyed last and the folder still
    // exists while their tables are open.
    QTemporaryDir dir;
    demo::buildDemoFolder(dir.path());
    sys::setProgramFolder(dir.path());
    ASSERT_TRUE(OpenProgramSettings(dir.path()));
    {
        // The block destroys the start dialog before the work tables are opened.
        TStartForm start;
        save(start, QStringLiteral("main-start-dialog.png"));
    }
    TSpisDModule spis;
    TDModSprav sprav(dir.path(), *ProgIni);
    OpenWorkTables(spis, sprav);
    {
        // The window holds pointers to both modules, so it lives in an inner block and is gone
        // before their tables are closed.
        TFormMain window({&spis, &sprav});
        window.LabelOtchGod->setText(QStringLiteral("Отчетный год ") + sOtchGod);
        window.resize(820, 560);
        window.show();
        window.FormActivate();
        spis.ApTableSpis.table().goTo(3);
        window.Ins();
        spis.ApTableSpis.table().goTo(5);
        window.Ins();
        window.DBGridSpis->showCursorRow();
        save(window, QStringLiteral("main-window.png"));
    }
    // Closing comes before the end of the test, when the temporary folder is deleted.
    CloseAllApTable(spis);
    CloseAllApTable(sprav);
    ResetCommVar();
    sys::setProgramFolder({});
}
