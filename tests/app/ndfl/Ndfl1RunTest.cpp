// "Налоговая карточка (1-НДФЛ)" of the main window: the four pages of the current card.
#include "NdflWindow.h"

using namespace melta;

namespace {

class Ndfl1Run : public test::NdflWindow {};

}  // namespace

TEST_F(Ndfl1Run, TheItemPrintsTheFourPagesOfTheCurrentCard) {
    goTo(QStringLiteral("ИВАНОВ"));
    trigger("Item1NDFL");
    ASSERT_EQ(test::shownReport().pageCount(), 4) << messages.join('|').toStdString();
    const QStringList texts = shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "НАЛОГОВАЯ КАРТОЧКА по учету доходов и налога на доходы физических лиц за 2004 год")));
    EXPECT_TRUE(texts.contains(QStringLiteral("504000.00")));  // the salary's year total
    EXPECT_TRUE(texts.contains(QStringLiteral(".")));          // the empty list of group 4
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}
