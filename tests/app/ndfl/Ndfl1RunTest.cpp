// "Налоговая карточка (1-НДФЛ)" of the main window: the four pages of the current card.
#include "NdflWindow.h"

#include "app/ndfl/Ndfl1.h"
#include "core/SpisNdflSource.h"

using namespace melta;

namespace {

class Ndfl1Run : public test::NdflWindow {
protected:
    void goToPerson(const QString& surname) {
        for (cards().first(); !cards().eof(); cards().skip())
            if (cards().asString(u"SURNAME").trimmed() == surname)
                return;
        FAIL() << surname.toStdString();
    }
    Ndfl1Values valuesOf(const QString& surname) {
        goToPerson(surname);
        SpisNdflSource source(*spis);
        return Ndfl1Vars(source, sOtchGod, cards().asBool(u"VZISK_GNI"));
    }
};

}  // namespace

TEST_F(Ndfl1Run, TheItemPrintsTheFourPagesOfTheCurrentCard) {
    goToPerson(QStringLiteral("ИВАНОВ"));
    trigger("Item1NDFL");
    ASSERT_EQ(test::shownReport().pageCount(), 4) << messages.join('|').toStdString();
    const QStringList texts = shownTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "НАЛОГОВАЯ КАРТОЧКА по учету доходов и налога на доходы физических лиц за 2004 год")));
    EXPECT_TRUE(texts.contains(QStringLiteral("504000.00")));  // the salary's year total
    EXPECT_TRUE(texts.contains(QStringLiteral(".")));          // the empty list of group 4
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}
