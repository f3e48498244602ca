// melta_44's items that start the statements and the ESN cards: the built melta_44 on the
// sample starts the built Blank_04 with the item's key and the current card, and the report
// comes up.
#include "ProgramFolder.h"

#include <gtest/gtest.h>

using namespace melta;
using test::ProgramFolder;
using test::ProgramRun;

TEST(CardItems, MainItemsStartTheirKeysOnTheCurrentCard) {
    const struct {
        const char* item;
        const char* tipKart;  // [ESN] iTipKartESN
        const char* key;
    } cases[] = {{"ItemKartESN", "2", "KARTESN"},
                 {"ItemKartESN", "0", "KARTESNVM"},
                 {"ItemVspESN", "2", "VSPOM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ProgramFolder f;
        f.setIni(QStringLiteral("ESN"), QStringLiteral("iTipKartESN"),
                 QString::fromLatin1(c.tipKart));
        f.setIni(QStringLiteral("Main"), QStringLiteral("bFrView"), QStringLiteral("0"));
        const ProgramRun run =
            f.runMain(QString::fromLatin1(c.item),
                      QStringLiteral("persons 3\nmonths 1 12\nsort 0\npreview r.frp\n"));
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        const QStringList arguments = run.lines(QStringLiteral("arguments: "));
        ASSERT_EQ(arguments.size(), 1)
            << run.output.toStdString() << run.log.join('\n').toStdString();
        EXPECT_TRUE(arguments[0].startsWith(QString::fromLatin1(c.key) + QLatin1Char(' ')))
            << arguments[0].toStdString();
        EXPECT_TRUE(run.lines(QStringLiteral("message: ")).isEmpty())
            << run.log.join('\n').toStdString();
        EXPECT_EQ(run.lines(QStringLiteral("preview: ")).size(), 1)
            << run.log.join('\n').toStdString();
    }
}
