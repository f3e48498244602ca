// Pictures of the pages of the person card over a card of the sample folder for the
// documentation. Runs only when MELTA_SCREENSHOTS names a folder (made under Xvfb:
// MELTA_SCREENSHOTS=$PWD/docs/screenshots QT_QPA_PLATFORM=xcb xvfb-run -a
// build/bin/test_app_card --gtest_filter='CardScreenshots.*').
#include "app/checks/ChecksFixture.h"

#include "app/card/TRecSpis.h"
#include "platform/ui/Translations.h"

#include <QDir>
#include <QTabWidget>

using namespace melta;

namespace {

class CardScreenshots : public test::ChecksFixture {};

}  // namespace

TEST_F(CardScreenshots, EachPageOfTheCard) {
    const QString folder = qEnvironmentVariable("MELTA_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "MELTA_SCREENSHOTS not set";
    ui::loadQtTranslations(test::application());
    OpenKladr(*sprav, true);
    goTo(QStringLiteral("ИВАНОВ"));
    sprav->SetKladrCodes(cards());
    TRecSpis card(*spis, *sprav);
    const char* const names[] = {"card-identity", "card-address", "card-ndfl", "card-pfr",
                                 "card-extra"};
    card.show();
    for (int page = 0; page < card.PgControlKart->count(); ++page) {
        card.PgControlKart->setCurrentIndex(page);
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(card.grab().save(
            QDir(folder).filePath(QString::fromLatin1(names[page]) + QStringLiteral(".png"))));
    }
    card.FormClose();
}
