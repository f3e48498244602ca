// The whole road of a request: melta_44, started by itself on the sample (MELTA_44_SELFTEST),
// triggers a menu item of its main window; the real Blank_04 is started with the item's key
// and the current card, its windows answered by the answer script, and the form comes out.
#include "ProgramFolder.h"

#include "platform/report/FrpFile.h"
#include "platform/report/PreparedReport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace melta;
using test::ProgramFolder;
using test::ProgramRun;

TEST(WholeRoad, MenuItemStartsTheReportProgramWithItsKeyAndCard) {
    ProgramFolder f;
    const ProgramRun run =
        f.runMain(QStringLiteral("ItemAvEsn"),
                  QStringLiteral("persons 3\nmonths 1 6\npreview road.frp\nfile decline\n"));
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QRegularExpressionMatch card =
        QRegularExpression(QStringLiteral("card: (\\d+)\n")).match(run.output);
    ASSERT_TRUE(card.hasMatch()) << run.output.toStdString();
    EXPECT_GT(card.captured(1).toInt(), 0);
    EXPECT_EQ(run.lines(QStringLiteral("arguments: ")),
              QStringList{QStringLiteral("AVESN ") + card.captured(1)})
        << run.log.join('\n').toStdString();
    EXPECT_TRUE(run.lines(QStringLiteral("message: ")).isEmpty())
        << run.log.join('\n').toStdString();
    EXPECT_EQ(run.lines(QStringLiteral("file dialog: ")).size(), 1);
    ASSERT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1) << run.log.join('\n').toStdString();
    report::PreparedReport form;
    QString error;
    ASSERT_TRUE(report::FrpFile::load(f.file(QStringLiteral("road.frp")), &form, &error))
        << error.toStdString();
    EXPECT_GT(form.pageCount(), 1);
    // Back in melta_44: the tables are open again on every card.
    EXPECT_TRUE(run.output.contains(QStringLiteral("rows: 30"))) << run.output.toStdString();
}

// From the built melta_44 on the sample, the items of the day's work open their windows on the
// first card, the main window hidden meanwhile where the window is the work of the card, and
// the main window comes back over every card.
TEST(WholeRoad, WorkWindowsOpenFromTheirItems) {
    ProgramFolder f;
    ExpectItemWindows(f, {{"ItemSumMes", "window: Сведения о суммах, main hidden"},
                          {"Nst", "window: Настройки программы, main hidden"},
                          {"ItemSumPF", "window: Сведения для ПФР за год, main hidden"},
                          {"ItemMasESN", "window: Условия массового расчет ЕСН, main shown"}});
}
