// The person card through its main-menu items over the sample folder: the address modes, a
// changed personnel number, the merge of two cards and a new card with another card's key.
#include "app/checks/ChecksFixture.h"

#include "app/card/EditMList.h"
#include "app/card/MergeKart.h"
#include "app/card/TFormSearchPunkt.h"
#include "app/card/TRecSpis.h"
#include "core/allvar.h"
#include "platform/ui/DbEdits.h"
#include "platform/ui/LookupCombo.h"

#include <QKeyEvent>
#include <QPushButton>

using namespace melta;

namespace {

// What the card does while it is shown, set by each test.
std::function<void(TRecSpis&)> onCard;
// What the search dialog does while it is shown; left empty, the dialog's runner does nothing.
std::function<void(TFormSearchPunkt&)> onSearch;

// A test puts its actions into onCard and onSearch and then triggers a menu item. The card and
// search runners pass their dialog to these actions, so the checks inside them run while the
// dialog is in use, and the checks after trigger() see what was stored.
class Card : public test::ChecksFixture {
protected:
    void SetUp() override {
        ChecksFixture::SetUp();
        openWindow();
        // The runner looks at onCard when it is called, not when it is installed, so a test can
        // change the action between two triggers.
        SetCardRunner([](TRecSpis& card) {
            if (onCard)
                onCard(card);
        });
        SetSearchRunner([](TFormSearchPunkt& d) {
            if (onSearch)
                onSearch(d);
        });
    }
    void TearDown() override {
        // The actions may hold references to locals of the test body, which are gone by now. Both
        // variables outlive the fixture, so they are emptied before the next test.
        onCard = {};
        onSearch = {};
        SetCardRunner(nullptr);
        SetSearchRunner(nullptr);
        ChecksFixture::TearDown();
    }
    // Static, so that lambdas without a capture can call it. A missing field ends this helper but
    // not the test that called it.
    static void type(TRecSpis& card, const char* field, const QString& text) {
        auto* e = card.findChild<ui::DbLineEdit*>(QString::fromLatin1(field));
        ASSERT_NE(e, nullptr) << field;
        e->setText(text);
        // setText() clears the modified flag of a Qt line edit, so it is set again to make the
        // text count as typed by the user.
        e->setModified(true);
    }
    // Rows of a table whose field equals the value.
    int rowsWith(TableComponent& c, const char* field, const QString& value) {
        if (!c.active())
            c.open();
        int n = 0;
        // The count walks the table itself and leaves it at its end, so a caller that needs a
        // certain row must go to it again.
        xbase::Table& t = c.table();
        for (t.first(); !t.eof(); t.skip())
            n += t.asString(QString::fromLatin1(field)) == value;
        return n;
    }
    // Counts the rows where both the surname and the personnel number match. Like rowsWith, it
    // opens a closed table and moves its position.
    int keyRows(TableComponent& c, const QString& surname, const QString& tabN) {
        if (!c.active())
            c.open();
        int n = 0;
        xbase::Table& t = c.table();
        for (t.first(); !t.eof(); t.skip())
            n += t.asString(u"SURNAME") == surname && t.asString(u"TAB_N") == tabN;
        return n;
    }
};

}  // namespace

TEST_F(Card, AddressModesForRussiaAForeignCountryAndTheFederalCities) {
    goTo(QStringLiteral("ИВАНОВ"));  // Москва
    // Proves that the card was opened at all; without it the checks inside onCard could be skipped
    // and the test would still pass.
    bool shown = false;
    onCard = [&](TRecSpis& card) {
        shown = true;
        EXPECT_TRUE(card.russia());
        EXPECT_FALSE(card.DBLooCDistr->isHidden());
        EXPECT_TRUE(card.DBEditDistr->isHidden());
        // Region 77: the district list offers the region's own row.
        bool own = false;
        for (int i = 0; i < card.DBLooCDistr->count(); ++i)
            own = own || card.DBLooCDistr->source()->keyAt(i) == QLatin1String("7700000000000");
        EXPECT_TRUE(own);
        // A foreign country frees the district and clears the classifier's settlements.
        card.DBLooCBoxCountr->setKey(QStringLiteral("398"));
        // The signal is raised by hand with the key just set, so that the card reacts as it does
        // to a choice in the list.
        emit card.DBLooCBoxCountr->keyChosen(QStringLiteral("398"));
        EXPECT_FALSE(card.russia());
        EXPECT_TRUE(card.DBLooCDistr->isHidden());
        EXPECT_FALSE(card.DBEditDistr->isHidden());
        EXPECT_TRUE(card.RxDBLookCReg->isHidden());
        // Read while the card is still open: the flag in the record changes with the choice of the
        // country, not at closing.
        EXPECT_FALSE(cards().asBool(u"L_KLADR"));
        EXPECT_FALSE(card.ButtonSearchPunkt->isEnabled());
    };
    trigger("OneSpis");
    EXPECT_TRUE(shown);
    EXPECT_EQ(cards().asInteger(u"KOD_STATE"), 398);

    // A region outside the federal cities lists its districts, not its own row.
    goTo(QStringLiteral("ИВАНОВ"));
    set({{"KOD_STATE", "643"}, {"KOD_REGION", "50"}});
    // The first half left country 398 in the card, so 643 is set again along with region 50 before
    // the district list is looked at.
    onCard = [&](TRecSpis& card) {
        QStringList keys;
        for (int i = 0; i < card.DBLooCDistr->count(); ++i)
            keys << card.DBLooCDistr->source()->keyAt(i);
        EXPECT_FALSE(keys.contains("5000000000000"));
        EXPECT_TRUE(keys.contains("5002600000000")) << keys.join(' ').toStdString();
    };
    trigger("OneSpis");
}

// The rows are counted under the old surname and number, the number is changed to 7 in the card,
// and the same counts are then expected under the new pair.
TEST_F(Card, AChangedPersonnelNumberTakesTheRowsAlong) {
    goTo(QStringLiteral("ИВАНОВ"));
    const QString surname = cards().asString(u"SURNAME");
    const QString tabN = cards().asString(u"TAB_N");
    const int dox = keyRows(spis->ApTDoxod, surname, tabN);
    const int mes = keyRows(spis->ApTMes, surname, tabN);
    // With no income rows at the start, the comparison below would be 0 with 0 and prove nothing.
    ASSERT_GT(dox, 0);
    onCard = [](TRecSpis& card) { type(card, "TAB_N", QStringLiteral("7")); };
    trigger("OneSpis");
    // No message means that number 7 did not raise the question about merging two cards.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(keyRows(spis->ApTDoxod, surname, "7"), dox);
    EXPECT_EQ(keyRows(spis->ApTMes, surname, "7"), mes);
    // Nothing may stay under the old number: the rows are moved, not copied.
    EXPECT_EQ(keyRows(spis->ApTDoxod, surname, tabN), 0);
}

// The card of ИВАНОВ is given the four key fields of ПЕТРОВА twice, first with the answer No and
// then with Yes. UNIC tells the two cards apart when their names and numbers agree.
TEST_F(Card, AMergeKeepsTheDeletedCardsRowsUnderTheKeptCard) {
    goTo(QStringLiteral("ПЕТРОВА"));
    const QString keptUnic = cards().asString(u"UNIC");
    QStringList keptKey;
    for (const char* f : {"SURNAME", "NAME", "PATRON", "TAB_N"})
        keptKey << cards().asString(QString::fromLatin1(f));
    goTo(QStringLiteral("ИВАНОВ"));
    const QString goneUnic = cards().asString(u"UNIC");
    // Rows of both cards are added up beforehand, because after the merge they all lie under the
    // kept UNIC: two rows of one and one of the other would have to give three.
    const int yder =
        rowsWith(spis->ApTYder, "UNIC", goneUnic) + rowsWith(spis->ApTYder, "UNIC", keptUnic);
    const int staj =
        rowsWith(spis->ApTStaj, "UNIC", goneUnic) + rowsWith(spis->ApTStaj, "UNIC", keptUnic);
    // The card that goes must have rows of its own, or the merge would have nothing to carry over.
    ASSERT_GT(rowsWith(spis->ApTYder, "UNIC", goneUnic), 0);
    ASSERT_GT(rowsWith(spis->ApTStaj, "UNIC", goneUnic), 0);
    // Used for both answers: onCard keeps this action until the second trigger.
    const auto edit = [&](TRecSpis& card) {
        const char* fields[] = {"SURNAME", "NAME", "PATRON", "TAB_N"};
        for (int i = 0; i < 4; ++i)
            type(card, fields[i], keptKey[i]);
    };

    // No: the four key fields come back.
    onCard = edit;
    reply = ui::No;
    trigger("OneSpis");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Обнаружена карточка с таким-же Ф.И.О. и таб/номером. "
                                          "Обьединить обе карточки?"));
    // Finding the card by its old surname, with its old UNIC, shows that the typed key was not
    // kept.
    goTo(QStringLiteral("ИВАНОВ"));
    EXPECT_EQ(cards().asString(u"UNIC"), goneUnic);
    EXPECT_EQ(cards().liveCount(), 30u);

    // Yes: the edited card goes, its rows stay under the kept card.
    reply = ui::Yes;
    // The position is still on ИВАНОВ from the goTo above, so the same edit is made again and now
    // accepted.
    trigger("OneSpis");
    // One card fewer than the 30 counted after No.
    EXPECT_EQ(cards().liveCount(), 29u);
    EXPECT_EQ(rowsWith(spis->ApTYder, "UNIC", keptUnic), yder);
    EXPECT_EQ(rowsWith(spis->ApTStaj, "UNIC", keptUnic), staj);
    EXPECT_EQ(rowsWith(spis->ApTYder, "UNIC", goneUnic), 0);
}

TEST_F(Card, ANewCardWithAnotherCardsKeyGetsTheMergeQuestion) {
    goTo(QStringLiteral("ПЕТРОВА"));
    QStringList key;
    for (const char* f : {"SURNAME", "NAME", "PATRON", "TAB_N"})
        key << cards().asString(QString::fromLatin1(f));
    onCard = [&](TRecSpis& card) {
        const char* fields[] = {"SURNAME", "NAME", "PATRON", "TAB_N"};
        for (int i = 0; i < 4; ++i)
            type(card, fields[i], key[i]);
    };
    reply = ui::No;
    trigger("ItemAddKart");
    EXPECT_EQ(messages.size(), 1);
    // The 30 sample cards and the new one: No refuses the merge but does not drop the added card.
    EXPECT_EQ(cards().liveCount(), 31u);
    // No: the new card keeps the blank key it opened with.
    int blank = 0;
    for (cards().first(); !cards().eof(); cards().skip())
        blank += cards().asString(u"SURNAME").isEmpty();
    EXPECT_EQ(blank, 1);
}

TEST_F(Card, TheSearchFindsAStreetWhoseNameHoldsAQuoteAndABracket) {
    // A street of the classifier named with a quote and a bracket, in Одинцово.
    sprav->ApTK_Street.close();
    // The street table is closed above before the row is added; it is then opened again and
    // indexed, so that the search can meet the new street.
    appendRow("kladr\\K_AVENUE.DBF", {{"NAME", "\"Заря\" (Лесная)"},
                                      {"SOCR", "ул"},
                                      {"CODE", "50026001000000300"},
                                      {"INDEX", "143001"}});
    OpenKladr(*sprav, false);
    sprav->KladrIndexStreet(nullptr);
    goTo(QStringLiteral("ИВАНОВ"));
    set({{"KOD_REGION", "50"}, {"CODE_PUNKT", "5002600100000"}});
    onSearch = [](TFormSearchPunkt& d) {
        // The start of the name, in capitals and with the bracket left open, must find the
        // mixed-case "Заря" (Лесная).
        d.EditString->setText(QStringLiteral("\"ЗАРЯ\" (ЛЕС"));
        d.ButtonSearchClick();
    };
    onCard = [](TRecSpis& card) { card.ButtonSearchStreetClick(); };
    trigger("OneSpis");
    EXPECT_EQ(cards().asString(u"CODE_STREE"), QStringLiteral("50026001000000300"));
    // The card gets the name and the street type joined and in capitals: "Заря" (Лесная) and ул
    // give "ЗАРЯ" (ЛЕСНАЯ) УЛ.
    EXPECT_EQ(cards().asString(u"STREET"), QStringLiteral("\"ЗАРЯ\" (ЛЕСНАЯ) УЛ"));
    EXPECT_EQ(sSearchPunkt, QStringLiteral("\"ЗАРЯ\" (ЛЕС"));

    // Both kinds of quote: not found, the card unchanged.
    onSearch = [](TFormSearchPunkt& d) {
        d.EditString->setText(QStringLiteral("\"ЗАРЯ\" 'Л"));
        d.ButtonSearchClick();
    };
    messages.clear();
    // onCard still starts the street search; the code left by the first search must survive the
    // failed one.
    trigger("OneSpis");
    EXPECT_TRUE(messages.contains(QStringLiteral("Отсутствует улица \"ЗАРЯ\" 'Л")));
    EXPECT_EQ(cards().asString(u"CODE_STREE"), QStringLiteral("50026001000000300"));
}

TEST_F(Card, StreetsAreSoughtByLettersTypedWithinThePause) {
    QDateTime now(QDate(2005, 3, 1), QTime(10, 0));
    // The clock returns the local variable by reference, so a change of now inside onCard moves
    // the card's time without any waiting.
    SetCardClock([&now] { return now; });
    goTo(QStringLiteral("ИВАНОВ"));  // Москва, the classifier's streets
    onCard = [&](TRecSpis& card) {
        const auto press = [&](const QString& letter) {
            // The key code is 0 and the letter travels as the event's text. sendEvent returns
            // after the event is handled, so the result can be checked at once.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, letter);
            QApplication::sendEvent(card.DBLoCBoxStreet, &key);
        };
        press(QStringLiteral("л"));
        EXPECT_EQ(cards().asString(u"STREET"), QStringLiteral("ЛЕНИНСКИЙ ПР-КТ"));
        now = now.addSecs(1);
        press(QStringLiteral("т"));  // "ЛТ": no street, the choice stays
        EXPECT_EQ(sSeekBuf, QStringLiteral("ЛТ"));
        EXPECT_EQ(cards().asString(u"STREET"), QStringLiteral("ЛЕНИНСКИЙ ПР-КТ"));
        // 0.00003 of a day is about 2.6 seconds. One second after "л" the letter was added to the
        // buffer; three seconds later "т" replaces "ЛТ" instead of making "ЛТТ".
        now = now.addSecs(3);  // longer than 0.00003 of a day: a new search
        press(QStringLiteral("т"));
        EXPECT_EQ(sSeekBuf, QStringLiteral("Т"));
        EXPECT_EQ(cards().asString(u"STREET"), QStringLiteral("ТВЕРСКАЯ УЛ"));
        EXPECT_EQ(cards().asString(u"CODE_STREE"), QStringLiteral("77000000000000200"));
    };
    trigger("OneSpis");
    // TearDown does not reset the clock, and this one refers to a local of the test, so it must be
    // removed here.
    SetCardClock({});
}

TEST_F(Card, TheSettlementSearchCodesTheDistrictAndTheSettlement) {
    goTo(QStringLiteral("ИВАНОВ"));
    set({{"KOD_REGION", "50"}});
    onSearch = [](TFormSearchPunkt& d) {
        d.EditString->setText(QStringLiteral("ЖУКОВ"));
        d.ButtonSearchClick();
    };
    onCard = [](TRecSpis& card) { card.ButtonSearchPunktClick(); };
    trigger("OneSpis");
    EXPECT_EQ(cards().asString(u"CODE_PUNKT"), QStringLiteral("5002600000300"));
    // The district follows from the settlement found: 5002600000300 and 50026000000 share their
    // first five digits, 50026.
    EXPECT_EQ(cards().asString(u"CODE_DIS"), QStringLiteral("50026000000"));
    EXPECT_EQ(cards().asString(u"PUNKT"), QStringLiteral("ЖУКОВКА Д"));
    EXPECT_EQ(cards().asString(u"DISTRICT"), QStringLiteral("ОДИНЦОВСКИЙ Р-Н"));
    EXPECT_EQ(cards().asString(u"TOWN"), QString());

    onSearch = [](TFormSearchPunkt& d) {
        d.EditString->setText(QStringLiteral("НЕТ ТАКОГО"));
        d.ButtonSearchClick();
    };
    messages.clear();
    trigger("OneSpis");
    EXPECT_TRUE(messages.contains(QStringLiteral("Отсутствует район (или город) НЕТ ТАКОГО")));
}

// A new card opens with a blank key, and a changed key takes the rows of the old key along. Rows
// that another blank card left behind must not go to НОВИКОВ.
TEST_F(Card, ANewCardTakesNoRowsOfOtherBlankCards) {
    // A row of an earlier card left blank.
    cards().append();
    cards().post();
    xbase::Table& dox = spis->ApTDoxod.table();
    dox.append();
    // The surname and the number are left unset, so the row matches a card with a blank key.
    dox.setInteger(u"SUMMA", 100);
    dox.setInteger(u"MES", 1);
    dox.post();
    onCard = [](TRecSpis& card) { type(card, "SURNAME", QStringLiteral("НОВИКОВ")); };
    trigger("ItemAddKart");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(rowsWith(spis->ApTDoxod, "SURNAME", QStringLiteral("НОВИКОВ")), 0);
    // The earlier row is still there under the blank surname, so it was neither moved nor deleted.
    EXPECT_EQ(rowsWith(spis->ApTDoxod, "SURNAME", QString()), 1);
}

TEST_F(Card, OwnListsFromTheMenuAndFromF9) {
    static TDModSprav* books = nullptr;
    // The lambda below captures nothing and reaches the tables through this static pointer, which
    // is set anew on each run.
    books = sprav.get();
    SetOwnListRunner([](QDialog&) {
        xbase::Table& t = books->ApTM_Punkt.table();
        t.append();
        t.setString(u"PUNKT", QStringLiteral("Дачный poselok"));
        t.post();
    });
    trigger("SprMPunkt");
    SetOwnListRunner(nullptr);
    xbase::Table& towns = sprav->ApTM_Punkt.table();
    // The row is found with its Latin letters in capitals and the Cyrillic ones as they were
    // typed.
    EXPECT_TRUE(towns.locate(QStringLiteral("PUNKT = \"Дачный POSELOK\"")));

    // F9 in the settlement look-up while the classifier is in use only explains.
    goTo(QStringLiteral("ИВАНОВ"));
    onCard = [](TRecSpis& card) {
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(card.DBLooCBoxPunkt, &f9);
    };
    trigger("OneSpis");
    // The messages are not cleared after the first menu item, so a single one also shows that
    // editing the list raised none.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(
        QStringLiteral("Основной справочник населенных пунктов закрыт от редактирования.")));
}
