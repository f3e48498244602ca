// Pictures of the monthly amounts window on a person of the sample folder, for the
// documentation. Runs only when MELTA_SCREENSHOTS names a folder:
//   MELTA_SCREENSHOTS=$PWD/docs/screenshots QT_QPA_PLATFORM=xcb
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/test_core_monthly
//     --gtest_filter='MonthlyScreenshots*'
// (one command line).
#include "core/forms/TFormMes.h"
#include "platform/ui/Translations.h"
#include "tests/core/monthly/MonthlyFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTabWidget>

using namespace melta;
using namespace melta::test;

TEST(MonthlyScreenshots, MonthlyWindowOnADemoPerson) {
    const QString folder = qEnvironmentVariable("MELTA_SCREENSHOTS");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "MELTA_SCREENSHOTS not set";
    }
    MonthlyFolder f;
    ui::loadQtTranslations(application());
    f.module().ApTableSpis.table().first();
    TFormMes form(f.module());
    form.setMonth(3);
    form.show();
    for (const auto& [page, name] :
         {std::pair{1, "monthly-ndfl.png"}, std::pair{0, "monthly-esn.png"},
          std::pair{2, "monthly-pay.png"}}) {
        form.PageControlNalog->setCurrentIndex(page);
        QApplication::processEvents();
        ASSERT_TRUE(form.grab().save(QDir(folder).filePath(QString::fromLatin1(name))));
    }
}
