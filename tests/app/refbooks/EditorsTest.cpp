// The reference-book editors through their main-menu items over the sample folder.
#include "app/checks/ChecksFixture.h"

#include "app/refbooks/TFormProtoTipSpr.h"
#include "app/refbooks/TFormSprLg.h"
#include "app/refbooks/TFormSprYder.h"
#include "platform/ui/DbEdits.h"
#include "platform/ui/DbGrid.h"

#include <QCheckBox>
#include <QKeyEvent>

using namespace melta;

namespace {

// Presses main-menu items, works the modal window that opens and then checks the tables behind it.
// Each test goes through withWindow, where a timer ticking inside the window's event loop finds
// the window, runs the test's lambda and closes it; the test goes on once the item's trigger()
// returns. The windows and the tests share the tables of spis, so a lambda can count rows or move
// the cursor while the window is open. The nested record editor is answered by a runner, which has
// to be set before ButtonAddClick.
class Editors : public test::ChecksFixture {
protected:
    void SetUp() override {
        ChecksFixture::SetUp();
        openWindow();
    }
    // Presses the item; act runs once on the modal window of type T, which is closed after.
    template <class T>
    void withWindow(const char* item, std::function<void(T&)> act) {
        bool done = false;
        QTimer timer;
        timer.setInterval(20);
        // trigger() does not return while the modal window is open, so the work is done from a
        // timer tick. A tick that finds no modal window, or one of another type, does nothing and
        // waits for the next.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!w || done)
                return;
            // Set before act runs, so a tick that arrives while act itself spins an event loop
            // cannot start it a second time.
            done = true;
            act(*w);
            w->close();
        });
        timer.start();
        window->item(QString::fromLatin1(item))->trigger();
        timer.stop();
        EXPECT_TRUE(done) << item;
    }
    QList<QString> codes(xbase::Table& t) {
        QList<QString> c;
        for (t.first(); !t.eof(); t.skip())
            c << t.value(u"KOD_YDER").text;
        return c;
    }
};

}  // namespace

TEST_F(Editors, AddingAWithholdingGivesTheNextCodeAndOpensItsEditor) {
    xbase::Table& book = spis->ApTSprYder.table();
    const int before = int(book.liveCount());
    book.setOrder(1);
    book.last();
    // Read before the window opens: the last row by order 1 holds the code that the new row's code
    // must follow.
    const QString highest = book.value(u"KOD_YDER").text;
    bool edited = false;
    withWindow<TFormSprYder>("ItemSprYder", [&](TFormSprYder& f) {
        f.setEditorRunner([&](TFormRecSprYder& editor) {
            edited = true;
            EXPECT_EQ(editor.DBEditName->text(), QStringLiteral("Новая запись"));
            editor.DBEditName->setText(QStringLiteral("ПРОФСОЮЗ"));
            // QLineEdit::setText clears the modified flag, so it is set again to make the text
            // count as typed.
            editor.DBEditName->setModified(true);
            editor.accept();
        });
        f.ButtonAddClick();
    });
    EXPECT_TRUE(edited);
    ASSERT_TRUE(spis->ApTSprYder.active());
    EXPECT_EQ(int(book.liveCount()), before + 1);
    EXPECT_TRUE(book.locate(QStringLiteral("NAME = \"ПРОФСОЮЗ\"")));
    EXPECT_EQ(book.value(u"KOD_YDER").text, NextUnic(highest));
}

TEST_F(Editors, AnEmptyWithholdingBookStartsWithTheSuccessorOfAnEmptyCode) {
    xbase::Table& book = spis->ApTSprYder.table();
    // There is no skip here: the loop ends only because deleting a row takes the cursor off it.
    for (book.first(); !book.eof();)
        book.deleteRecord();
    withWindow<TFormSprYder>("ItemSprYder", [&](TFormSprYder& f) {
        f.setEditorRunner([](TFormRecSprYder& editor) { editor.accept(); });
        f.ButtonAddClick();
    });
    book.first();
    ASSERT_FALSE(book.eof());
    // Codes are eight characters wide and '!' comes right after the blank in the character table.
    // Eight blanks therefore become seven and '!', and "3" padded to eight becomes "3", six blanks
    // and '!'.
    EXPECT_EQ(book.value(u"KOD_YDER").text, QString(7, ' ') + QLatin1Char('!'));
    EXPECT_EQ(NextUnic(QStringLiteral("3")), QStringLiteral("3      !"));
}

TEST_F(Editors, TheEsnReductionBookIsWritableOnlyWhileItsWindowIsOpen) {
    OpenSprNtx(DataModules{spis, sprav.get()});
    xbase::Table& book = spis->ApTVid_Vpl.table();
    ASSERT_EQ(book.mode(), xbase::OpenMode::ReadOnly);
    bool was = false;
    std::uint32_t first = 0;
    withWindow<TFormSprLg>("ItemSprLgESN", [&](TFormSprLg& f) {
        EXPECT_EQ(book.mode(), xbase::OpenMode::Shared);
        first = book.recNo();  // the first box's row
        was = book.asBool(u"SP_VIEW");
        // A failed ASSERT leaves only this lambda, so withWindow still closes the window.
        ASSERT_FALSE(f.boxes().empty());
        f.boxes().front()->setChecked(!was);
    });
    EXPECT_EQ(book.mode(), xbase::OpenMode::ReadOnly);
    EXPECT_GT(book.indexCount(), 0);
    // The open mode has changed since the box was switched, so the row is found again by its
    // number and not by where the cursor happens to stand.
    book.goTo(first);
    EXPECT_EQ(book.asBool(u"SP_VIEW"), !was);
}

TEST_F(Editors, DepartmentsAddAndDeleteAtOnce) {
    xbase::Table& shops = spis->ApTShop.table();
    const int before = int(shops.liveCount());
    withWindow<TFormShopSpr>("ItemShopSpr", [&](TFormShopSpr& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Справочник отделов"));
        f.ButtonAddClick();
        EXPECT_EQ(int(shops.liveCount()), before + 1);  // posted at once, empty
        EXPECT_FALSE(f.PanelRec->isHidden());
        // Key events pass through the edit's own key handling, which setText would bypass. The
        // small letters sent here are expected in the table as "ЦЕХ9".
        for (QChar c : QStringLiteral("цех9")) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(f.DBEditKod, &key);
        }
        f.DBEditName->setText(QStringLiteral("Цех девять"));
        f.DBEditName->setModified(true);
        f.ButtonSaveClick();
        EXPECT_TRUE(f.PanelRec->isHidden());
    });
    EXPECT_EQ(int(shops.liveCount()), before + 1);
    EXPECT_TRUE(shops.locate(QStringLiteral("NAME = \"Цех девять\"")));
    EXPECT_EQ(shops.asString(u"KOD"), QStringLiteral("ЦЕХ9"));

    messages.clear();
    withWindow<TFormShopSpr>("ItemShopSpr", [&](TFormShopSpr& f) {
        // The window works on this same table, so placing the cursor here chooses the row that the
        // button deletes.
        shops.locate(QStringLiteral("KOD = \"ЦЕХ9\""));
        f.ButtonDeleteClick();
    });
    EXPECT_TRUE(messages.isEmpty());  // nothing is asked
    EXPECT_EQ(int(shops.liveCount()), before);
}
