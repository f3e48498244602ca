// From the built melta_44 on the sample, the card, the requisites, the own lists and the
// reference-book editors open from their items, and the main window comes back over every
// card.
#include "ProgramFolder.h"

#include <gtest/gtest.h>

using namespace melta;
using test::ProgramFolder;
using test::ProgramRun;

TEST(CardWindows, OpenFromTheirItems) {
    ProgramFolder f;
    const struct {
        const char* item;
        const char* window;
    } cases[] = {{"OneSpis", "window: Личная карточка, main hidden"},
                 {"ItemFirma", "window: Реквизиты организации, main shown"},
                 {"SprMPunkt", "window: Дополнительный список, main shown"},
                 {"SprMStreet", "window: Дополнительный список, main shown"},
                 {"ItemSprLgESN", "window: Справочник льгот для ЕСН, main shown"},
                 {"ItemSprYder", "window: Справочник удержаний, main shown"},
                 {"ItemShopSpr", "window: Справочник отделов, main shown"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const ProgramRun run = f.runMain(QString::fromLatin1(c.item), {});
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        const QStringList windows =
            run.output.split(QLatin1Char('\n')).filter(QStringLiteral("window: "));
        EXPECT_EQ(windows, QStringList{QString::fromUtf8(c.window)}) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("rows: 30"))) << run.output.toStdString();
    }
}
