// "Справка о доходах (2-НДФЛ)" of the main window: the period dialog, then the certificate of
// the current card in the own preview.
#include "NdflWindow.h"

using namespace melta;

namespace {

class Ndfl2Run : public test::NdflWindow {};

}  // namespace

TEST_F(Ndfl2Run, TheItemPrintsTheCertificateOfTheCurrentCard) {
    ProgIni->writeInteger("Main", "iNomerSprOne", 17);
    cards().goTo(1);
    trigger("Item2NDFL");
    EXPECT_EQ(answers.seen, QStringList{"period"});
    ASSERT_EQ(test::shownReport().pageCount(), 1);
    const QStringList texts = shownTexts();
    EXPECT_TRUE(
        texts.contains(QStringLiteral("СПРАВКА О ДОХОДАХ ФИЗИЧЕСКОГО ЛИЦА за 2004 год N 17")))
        << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("505500.00")));  // 3.4, as in the file
    EXPECT_TRUE(texts.contains(QStringLiteral("65715")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ИВАНОВ ИВАН ИВАНОВИЧ")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}
