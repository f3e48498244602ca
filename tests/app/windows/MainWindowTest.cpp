/*
 * Checks the main window, the dialogs it opens, the launch of companion programs and the start
 * dialog, on temporary program folders. The main fixture opens the tables and puts the window over
 * them with a clock the tests move by hand, so the timed search needs no waiting. Modal forms are
 * served by callbacks or timers set up before the action that opens them, because that action
 * returns only when the form is closed. The settings, the search text and the program folder are
 * global, so fixtures and free tests reset them at the end.
 */
#include "app/LaunchItems.h"
#include "app/TAboutBox.h"
#include "app/TFormArx.h"
#include "app/TFormMain.h"
#include "app/TStartForm.h"
#include "platform/ui/TableModel.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/SpisDModule.h"
#include "core/forms/TFormMassESN.h"
#include "core/forms/TFormMes.h"
#include "core/forms/TFormNstAll.h"
#include "core/forms/TFormRecDox.h"
#include "core/forms/TFormRecStaj.h"
#include "core/forms/TFormSumPF.h"
#include "demo/DemoFolder.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/TableModel.h"

#include "support/Application.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QButtonGroup>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <QSet>

#include <QHeaderView>

#include <unistd.h>

using namespace melta;

namespace {

using melta::test::whenModal;

// The sample folder opened for work, the main window over it with a clock the test moves.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        melta::test::application();
        CollateInit();
        demo::buildDemoFolder(dir.path());
        sys::setProgramFolder(dir.path());
        ASSERT_TRUE(OpenProgramSettings(dir.path()));
        // The answer is read when a box appears, so a test can refuse one question and accept the
        // next.
        previous = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m.text;
            return answer;
        });
        open();
    }
    void TearDown() override {
        // The window goes first because it shows the modules' tables; then the tables are closed,
        // and only then are the modules freed.
        window.reset();
        CloseAllApTable(*spis);
        CloseAllApTable(*sprav);
        sprav.reset();
        spis.reset();
        ui::setMessageHandler(previous);
        ResetCommVar();
        sys::setProgramFolder({});
    }
    // Also called from a test to imitate a restart: modules and window are built anew, while
    // ProgIni and the folder stay as they are.
    void open() {
        window.reset();
        // On the first call from SetUp there are no modules yet, so there is nothing to close.
        // Later the old tables must be closed before new modules open the same files.
        if (spis) {
            CloseAllApTable(*spis);
            CloseAllApTable(*sprav);
        }
        spis = std::make_unique<TSpisDModule>();
        sprav = std::make_unique<TDModSprav>(dir.path(), *ProgIni);
        OpenWorkTables(*spis, *sprav);
        // The clock lambda reads now at each call, so pass moves the time for a window that
        // already exists.
        window = std::make_unique<TFormMain>(DataModules{spis.get(), sprav.get()},
                                             [this] { return now; });
        window->show();
        window->FormActivate();
    }
    xbase::Table& cards() { return spis->ApTableSpis.table(); }
    QString surname() { return cards().asString(u"SURNAME").trimmed(); }
    // The event goes straight to the grid and needs no keyboard focus. For letters the key code
    // stays 0 and the text alone carries the input; the keypad signs also give their key and
    // modifier.
    void type(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int key = 0) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(window->DBGridSpis, &event);
    }
    void pass(double seconds) { now = now.addMSecs(qint64(seconds * 1000)); }
    // Walks the list in its current order and returns the cursor to where it was, so it can be
    // called between two actions on the same card. A cursor at the end of the list also comes back
    // there.
    QList<int> marks() {
        QList<int> m;
        const std::uint32_t at = cards().recNo();
        for (cards().first(); !cards().eof(); cards().skip())
            m << cards().asInteger(u"INSERT");
        cards().goTo(at);
        return m;
    }
    // Puts a small shell script in place of a companion program. It writes its arguments one per
    // line to args.txt in its current directory, so argsSeen finds them only if the program was
    // started in the program folder.
    void standIn(const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > args.txt\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    QStringList argsSeen() {
        QFile f(dir.filePath("args.txt"));
        // No file means the program was not started, which gives an empty list just as a start
        // without arguments does.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    ui::MessageHandler previous;
    QStringList messages;
    ui::Button answer = ui::Yes;
    QDateTime now = QDateTime(QDate(2004, 5, 1), QTime(10, 0));
    std::unique_ptr<TSpisDModule> spis;
    std::unique_ptr<TDModSprav> sprav;
    std::unique_ptr<TFormMain> window;
};

}  // namespace

TEST_F(MainWindow, ShowsTheCardsYearAndOrganisation) {
    EXPECT_EQ(window->DBGridSpis->model().rowCount(), 30);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("   ")));
    EXPECT_GT(window->windowTitle().trimmed().size(), 0);
    EXPECT_EQ(window->LabelVers->text(), QStringLiteral("  Версия 4.09"));
    EXPECT_EQ(window->listOrder(), 1);
    EXPECT_TRUE(window->item("ItemOrderABC")->isChecked());
}

// At its opening size the grid shows its seven titles whole, in bold as marked rows are; the
// exclusion flag reads "да" or nothing.
TEST_F(MainWindow, GridFitsItsTitlesAndSaysYesForTheFlag) {
    // Pending layout events are handled first; before that the column widths need not be final.
    QApplication::processEvents();
    QHeaderView* header = window->DBGridSpis->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    ui::TableModel& model = window->DBGridSpis->model();
    for (int i = 0; i < 7; ++i) {
        const QString title = model.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        // The title is measured in bold, the wider case, and eight pixels are left for the
        // margins.
        EXPECT_GE(header->sectionSize(i), metrics.horizontalAdvance(title) + 8)
            << title.toStdString();
    }
    QSet<QString> flags;
    for (int row = 0; row < model.rowCount(); ++row) {
        flags << model.data(model.index(row, 6), Qt::DisplayRole).toString();
    }
    // Taking the two permitted texts out of the set must leave nothing. The check does not require
    // that either of them occurs.
    EXPECT_TRUE((flags - QSet<QString>{QStringLiteral("да"), QString()}).isEmpty());
}

TEST_F(MainWindow, IncrementalSearchExtendsWithinThePauseAndStartsAnewAfter) {
    // Small letters are typed and the buffer holds capitals, because the search compares with
    // surnames kept in capitals.
    type(QStringLiteral("и"));
    pass(1.0);
    type(QStringLiteral("в"));
    EXPECT_EQ(sSeekBuf, QStringLiteral("ИВ"));
    EXPECT_EQ(surname(), QStringLiteral("ИВАНОВ"));

    // 0.00003 of a day is 0.00003 * 86400 = 2.592 seconds, so 2.7 seconds starts a new text and
    // 2.5 seconds still extends the old one.
    pass(2.7);  // longer than 0.00003 of a day
    type(QStringLiteral("П"));
    EXPECT_EQ(sSeekBuf, QStringLiteral("П"));
    EXPECT_TRUE(surname().startsWith(QStringLiteral("П")));
    pass(2.5);  // just within
    type(QStringLiteral("о"));
    EXPECT_EQ(sSeekBuf, QStringLiteral("ПО"));
    EXPECT_EQ(surname(), QStringLiteral("ПОПОВА"));

    // No card begins with the text: the cursor stays.
    const std::uint32_t at = cards().recNo();
    // The letter joins the buffer even though no card matches, so a search that failed goes on
    // failing until a pause starts it anew.
    type(QStringLiteral("Ъ"));
    EXPECT_EQ(sSeekBuf, QStringLiteral("ПОЪ"));
    EXPECT_EQ(cards().recNo(), at);

    // Latin letters, digits and Ё never search.
    for (const QString& c :
         {QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("Ё"), QStringLiteral("ё")}) {
        // Ten seconds would start a new text for a searching letter. The buffer keeps ПОЪ all the
        // same, which shows that an ignored character does not even clear it.
        pass(10);
        type(c);
        EXPECT_EQ(sSeekBuf, QStringLiteral("ПОЪ")) << c.toStdString();
        EXPECT_EQ(cards().recNo(), at);
    }
}

TEST_F(MainWindow, SearchOnlyInAlphabeticalOrder) {
    window->setListOrder(2);
    cards().first();
    const std::uint32_t at = cards().recNo();
    // The buffer is global and may hold text from an earlier search, so it is emptied before the
    // check that nothing was added.
    sSeekBuf.clear();
    type(QStringLiteral("И"));
    EXPECT_EQ(cards().recNo(), at);
    EXPECT_TRUE(sSeekBuf.isEmpty());
}

TEST_F(MainWindow, MarksAndTheirWalks) {
    const int count = int(cards().liveCount());
    cards().first();
    // Ins switches the mark of the current card and leaves the cursor on it, so the second call
    // takes back what the first one did.
    window->Ins();
    EXPECT_EQ(marks().first(), 1);
    window->Ins();
    EXPECT_EQ(marks().first(), 0);

    window->Ins();  // first card marked
    answer = ui::No;
    // InsPlus asks before it marks the whole list. After a refusal only the card marked above
    // still counts.
    window->InsPlus();
    EXPECT_EQ(marks().count(1), 1);  // declined: nothing changes

    answer = ui::Yes;
    type(QStringLiteral("*"), Qt::KeypadModifier, Qt::Key_Asterisk);
    QList<int> inverted = marks();
    EXPECT_EQ(inverted.first(), 0);
    // Only the first card was marked, so the inversion clears it and marks the other count - 1.
    EXPECT_EQ(inverted.count(1), count - 1);
    EXPECT_TRUE(
        messages.contains(QStringLiteral("Поменять отметки на противоположное состояние?")));
    EXPECT_TRUE(cards().eof());  // the walk ends at the end of the list

    // The plus key marks the whole list and minus clears it, whatever was marked before and
    // wherever the previous walk left the cursor.
    type(QStringLiteral("+"), Qt::KeypadModifier, Qt::Key_Plus);
    EXPECT_EQ(marks().count(1), count);
    type(QStringLiteral("-"), Qt::KeypadModifier, Qt::Key_Minus);
    EXPECT_EQ(marks().count(0), count);
}

TEST_F(MainWindow, OrderIsKeptInTheSettings) {
    window->item("ItemOrderShop")->trigger();
    EXPECT_EQ(window->listOrder(), 2);
    // Three places must agree: the window's own order, the order of the table and the value in the
    // settings.
    EXPECT_EQ(cards().order(), 2);
    EXPECT_EQ(ProgIni->readInteger("Main", "iOrderSpis", 0), 2);

    // The rebuilt window can take order 2 only from the settings, since the table and the menu are
    // new objects.
    open();
    EXPECT_EQ(window->listOrder(), 2);
    EXPECT_FALSE(window->item("ItemOrderABC")->isChecked());
    EXPECT_TRUE(window->item("ItemOrderShop")->isChecked());

    window->item("ItemOrderABC")->trigger();
    EXPECT_EQ(cards().order(), 1);
    EXPECT_EQ(ProgIni->readInteger("Main", "iOrderSpis", 0), 1);
}

TEST_F(MainWindow, LaunchItemsFollowTheProgramFiles) {
    const QStringList reportItems = {
        "ItemWritePF",   "ItemKartESN",  "ItemAvEsn",       "ItemAvPFR",   "ItemDeklESN",
        "ItemDeklPFR",   "ItemSumADV11", "ItemSpisPF",      "ItemSvodPF",  "ItemAnkEditDLL",
        "ItemAnkRepDLL", "ItemVspESN",   "ItemSpisNoNomer", "ItemKartPFR", "ItemFSS"};
    const QStringList statementItems = {"ItemRPVed", "ItemRachVed", "ItemPlVed",
                                        "ItemKvit",  "ItemSrZarpl", "ItemKassOrd"};
    for (const QString& name : reportItems + statementItems)
        EXPECT_FALSE(window->item(name)->isEnabled()) << name.toStdString();
    // The two import items need no companion program and are enabled from the start.
    EXPECT_TRUE(window->item("ItemImportNDFL02")->isEnabled());
    EXPECT_TRUE(window->item("ItemImportAnk")->isEnabled());

    standIn("Blank_04");
    // The program files are looked for on activation, so a file that has just appeared counts only
    // after this call.
    window->FormActivate();
    for (const QString& name : reportItems)
        EXPECT_TRUE(window->item(name)->isEnabled()) << name.toStdString();
    // The report and statement items depend on different programs: Blank_04 opens the first group
    // and must leave the second closed until Ml_Zor04 is there.
    for (const QString& name : statementItems)
        EXPECT_FALSE(window->item(name)->isEnabled()) << name.toStdString();
    standIn("Ml_Zor04");
    window->FormActivate();
    for (const QString& name : statementItems)
        EXPECT_TRUE(window->item(name)->isEnabled()) << name.toStdString();
}

TEST_F(MainWindow, LaunchGivesKeyAndCardApartAndComesBackToTheCard) {
    standIn("Blank_04");
    standIn("Ml_Zor04");
    window->FormActivate();
    type(QStringLiteral("С"));  // some card other than the first
    const std::uint32_t card = cards().recNo();
    const QString name = surname();

    struct Case {
        const char* item;
        const char* key;
    };
    for (const Case& c : {Case{"ItemAvEsn", "AVESN"}, Case{"ItemSvodPF", "ADV11R"},
                          Case{"ItemRPVed", "RPV"}, Case{"ItemKvit", "KVITOK"}}) {
        SCOPED_TRACE(c.item);
        // The arguments of the previous case are removed, or a launch that never happened would
        // find them and pass.
        QFile::remove(dir.filePath("args.txt"));
        window->item(c.item)->trigger();
        // Key and record number must arrive as two arguments. They are read straight after the
        // trigger, so the launch has to wait until the program has ended.
        EXPECT_EQ(argsSeen(), (QStringList{c.key, QString::number(card)}));
        // After the launch the tables are open, the cursor is on the same card and the grid shows
        // that row as current.
        EXPECT_TRUE(cards().isOpen());
        EXPECT_EQ(cards().recNo(), card);
        EXPECT_EQ(surname(), name);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->DBGridSpis->currentIndex().row(),
                  window->DBGridSpis->model().rowOfRecNo(card));
    }
}

TEST_F(MainWindow, DeleteAsksAndAnEmptyListOpensNoAmounts) {
    const std::uint32_t before = cards().liveCount();
    answer = ui::No;
    window->item("ItemDelKart")->trigger();
    // value(0) gives an empty string when no question was asked, so the check fails plainly
    // instead of reading past the end of the list.
    EXPECT_EQ(messages.value(0), QStringLiteral("Удалить карточку?"));
    EXPECT_EQ(cards().liveCount(), before);
    answer = ui::Yes;
    window->item("ItemDelKart")->trigger();
    EXPECT_EQ(cards().liveCount(), before - 1);

    // With no cards at all, F3 and a double click (the amounts of the card) do nothing.
    for (cards().first(); !cards().eof();)
        cards().deleteRecord();
    window->FormActivate();
    messages.clear();
    bool opened = false;
    // The timer fires in the event loop of a modal form if one opens, and otherwise in
    // processEvents below. It closes such a form, so a failure is reported instead of hanging the
    // test.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    // The item and the method are tried one after the other, since the amounts can be reached by
    // both ways.
    window->item("ItemSumMes")->trigger();
    window->ItemSumMes();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

// F3 opens the amounts of the current card with the main window hidden; an income added there
// is in the card's figures once the window is closed and the main window is back.
TEST_F(MainWindow, AmountsOfTheCardThroughF3AndTheDoubleClick) {
    // The search text is global, so a long pause makes the letter begin a new search.
    pass(10);
    type(QStringLiteral("С"));
    const std::uint32_t card = cards().recNo();
    const QString name = surname();
    Money before;
    bool hidden = false;
    window->activateWindow();
    // A shortcut reaches its action only in an active window, so the key press waits for the
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    whenModal<TFormMes>([&](TFormMes& form) {
        hidden = !window->isVisible();
        EXPECT_EQ(form.RxDBLComSurname->currentText().section(QLatin1Char(' '), 0, 0), name);
        EXPECT_EQ(form.month(), 1);
        before = form.ndfl().DoxMes;
        // The inner callback is registered from within the outer one, just before AppDoxClick
        // opens the income form over the amounts form.
        whenModal<TFormRecDox>([](TFormRecDox& d) {
            d.summaEdit()->setValue(Money::fromInt(2500));
            d.BitBtnSaveClick();
        });
        form.AppDoxClick();
        // The open form must already show the new income; the second visit below shows that the
        // figure was also stored.
        EXPECT_EQ(form.ndfl().DoxMes, before + Money::fromInt(2500));
        form.close();
    });
    QTest::keyClick(window->DBGridSpis, Qt::Key_F3);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(cards().recNo(), card);
    // The scopes of the window are gone: MES and DOXOD show every card's rows again.
    EXPECT_GT(spis->ApTDoxod.table().liveCount(), 1u);
    EXPECT_FALSE(spis->ApTMesESN.active());

    Money after;
    whenModal<TFormMes>([&](TFormMes& form) {
        after = form.ndfl().DoxMes;
        form.close();
    });
    const QModelIndex row =
        window->DBGridSpis->model().index(window->DBGridSpis->model().rowOfRecNo(card), 2);
    // visualRect is empty for a row outside the visible part, so the row is scrolled into view
    // before its centre is taken.
    window->DBGridSpis->scrollTo(row);
    const QPoint at = window->DBGridSpis->visualRect(row).center();
    // The view takes a double click on the row its press went to.
    QTest::mousePress(window->DBGridSpis->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window->DBGridSpis->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window->DBGridSpis->viewport(), Qt::LeftButton, {}, at);
    // The second visit must find the same sum: the figure before plus 2500, added once and not
    // again on reopening.
    EXPECT_EQ(after, before + Money::fromInt(2500));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(MainWindow, SettingsThroughTheirItem) {
    bool hidden = false;
    whenModal<TFormNstAll>([&](TFormNstAll& form) {
        // The value is read while the form is open, since the main window is visible again by the
        // time the trigger returns.
        hidden = !window->isVisible();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Настройки программы"));
        form.SpinOtst->setValue(12);
        form.ButtonSaveClick();
    });
    window->item("Nst")->trigger();
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ProgIni->readInteger("Main", "Otst", 0), 12);

    // The second visit changes the value to 30 and leaves without saving, so the stored 12 must
    // survive.
    whenModal<TFormNstAll>([](TFormNstAll& form) {
        form.SpinOtst->setValue(30);
        form.ButtonNoSaveClick();
    });
    window->item("Nst")->trigger();
    EXPECT_EQ(ProgIni->readInteger("Main", "Otst", 0), 12);
}

// The PFR year summary of the current card: a period added there is the card's, and the
// experience table is whole again afterwards.
TEST_F(MainWindow, PfrYearSummaryThroughItsItem) {
    pass(10);
    type(QStringLiteral("П"));
    const QString unic = cards().asString(u"UNIC");
    // Without periods of its own, "Добавить" proposes the whole year.
    xbase::Table& staj = spis->ApTStaj.table();
    // The cursor moves on by itself after a deletion, so skip is called only for rows that stay.
    for (staj.first(); !staj.eof();) {
        if (staj.asString(u"UNIC") == unic)
            staj.deleteRecord();
        else
            staj.skip();
    }
    bool hidden = false;
    // The start value -1 cannot be a row count, so a form that never opened is not mistaken for
    // one without periods.
    int shownPeriods = -1;
    whenModal<TFormSumPF>([&](TFormSumPF& form) {
        hidden = !window->isVisible();
        shownPeriods = form.modelStaj()->rowCount();
        // The period form is closed without any entry, and the card still has one period
        // afterwards.
        whenModal<TFormRecStaj>([](TFormRecStaj& d) { d.close(); });
        form.ButtonAddStajClick();
        form.close();
    });
    window->item("ItemSumPF")->trigger();
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shownPeriods, 0);
    int own = 0;
    int all = 0;
    // The walk uses the module's own table. It meets rows of other cards only if the form has
    // taken its restriction off, which is why all must exceed own.
    for (staj.first(); !staj.eof(); staj.skip()) {
        ++all;
        if (staj.asString(u"UNIC") == unic)
            ++own;
    }
    EXPECT_EQ(own, 1);
    EXPECT_GT(all, own);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

// The mass calculation from its item: January of every card computed and stored.
TEST_F(MainWindow, MassEsnThroughItsItem) {
    ProgIni->writeBool("Main", "bAutoESN", false);
    whenModal<TFormMassESN>([](TFormMassESN& form) {
        QTableWidgetItem* rach = form.GridFirMes->item(0, TFormMassESN::kColumnRach);
        // The state is changed only if needed, so the test does not depend on which months the
        // form ticks when it opens.
        if (rach->checkState() != Qt::Checked)
            rach->setCheckState(Qt::Checked);
        form.RadioGroupPerson->button(2)->click();
        form.ButtonOKClick();
    });
    window->item("ItemMasESN")->trigger();
    EXPECT_TRUE(bYslovOk);
    // 1=1 is true for any row, so the choice of button 2 takes in the whole list.
    EXPECT_EQ(CurFilSpis, QStringLiteral("1=1"));
    TableComponent& mesEsn = spis->ApTMesESN;
    // The table is opened just for this count and closed again before the remaining checks.
    mesEsn.open();
    int january = 0;
    for (mesEsn.table().first(); !mesEsn.table().eof(); mesEsn.table().skip())
        if (mesEsn.table().asInteger(u"MES") == 1)
            ++january;
    mesEsn.close();
    EXPECT_GE(january, 1);
    // The calculation must leave no filter behind, or the main list would go on showing only a
    // part of the cards.
    EXPECT_EQ(cards().filter(), QString());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(MainWindow, TextItemsSayWhenTheirFileIsMissing) {
    window->item("News")->trigger();
    window->item("ItemPro")->trigger();
    EXPECT_EQ(
        messages,
        (QStringList{
            QStringLiteral("Отсутствует файл ") + sPathProg + QStringLiteral("Meltanew.txt"),
            QStringLiteral("Отсутствует файл ") + sPathProg + QStringLiteral("Meltapro.txt")}));
}

TEST_F(MainWindow, BackupItemOpensTheWindowAndARestoreClosesTheProgram) {
    // Sets up the button press before the item is triggered. The timer runs only inside the event
    // loop of the modal backup form, when activeModalWidget can find it.
    const auto press = [](const char* button) {
        QTimer::singleShot(0, [button] {
            auto* form = qobject_cast<TFormArx*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only the timer's lambda, and it keeps the clicks below from
            // using a null form.
            ASSERT_NE(form, nullptr);
            if (QByteArray(button) == "save")
                form->Button1->click();
            else
                form->Button2->click();
        });
    };
    answer = ui::Yes;
    const std::uint32_t before = cards().liveCount();
    type(QStringLiteral("С"));  // some card other than the first
    const std::uint32_t card = cards().recNo();
    press("save");
    window->item("ItemArx")->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath("arx/arx_r1.zip")));
    // The number of cards can be read only from an open table, so this also shows that the backup
    // opened the tables again.
    EXPECT_EQ(cards().liveCount(), before);  // the tables are open again
    EXPECT_TRUE(window->isVisible());
    // ... on the card the user was on.
    EXPECT_EQ(cards().recNo(), card);
    EXPECT_EQ(window->DBGridSpis->currentIndex().row(),
              window->DBGridSpis->model().rowOfRecNo(card));

    // The restore reads the archive made by the first half of the test, so the two halves cannot
    // change places.
    press("restore");
    window->item("ItemArx")->trigger();
    EXPECT_EQ(messages.last(), QStringLiteral("Успешное восстановление данных"));
    EXPECT_FALSE(window->isVisible());
}

TEST(StartAndAbout, TextsCarryTheVersionYearAndTheGate) {
    melta::test::application();
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    ASSERT_TRUE(OpenProgramSettings(dir.path()));
    {
        // The inner block ends the start dialog before the about box is made and before the
        // settings are reset.
        TStartForm start;
        EXPECT_TRUE(start.LabelAbout->text().endsWith(QStringLiteral("отчетности 2004)")));
        EXPECT_EQ(start.LabelVers->text(), QStringLiteral("версия 4.09"));
        // The folder is empty apart from what opening the settings puts there, so no index can be
        // found and work cannot begin.
        EXPECT_FALSE(start.ButtonBegin->isEnabled());  // no index files at all
        EXPECT_TRUE(start.Button2->isDefault());
        start.show();
        EXPECT_EQ(start.LabelPath->text(),
                  QStringLiteral("Расположение ") + dir.path() + QLatin1Char('/'));
    }
    TAboutBox about;
    EXPECT_TRUE(about.LabelOpis->text().endsWith(QStringLiteral("\nза 2004 год.")));
    // This test has no fixture, so it clears the global settings and the program folder itself;
    // the folder is deleted when the test ends.
    ResetCommVar();
    sys::setProgramFolder({});
}

TEST(LaunchKeys, PersonalCardKeyFollowsTheTaxationRegime) {
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    ASSERT_TRUE(OpenProgramSettings(dir.path()));
    EXPECT_EQ(KartESNKey(), QStringLiteral("KARTESN"));  // default 2
    // Regimes 0 and 1 share the key KARTESNVM and only 2 gives KARTESN. The key is worked out anew
    // at each call, so a changed setting takes effect at once.
    for (const auto& [regime, key] :
         {std::pair{0, "KARTESNVM"}, std::pair{1, "KARTESNVM"}, std::pair{2, "KARTESN"}}) {
        ProgIni->writeInteger("ESN", "iTipKartESN", regime);
        EXPECT_EQ(KartESNKey(), QString::fromLatin1(key)) << regime;
    }
    // The key travels as one argument beside the record number, so a space within it would blur
    // where it ends.
    for (const LaunchItem& item : LaunchItems())
        EXPECT_FALSE(item.key.contains(QLatin1Char(' '))) << item.name.toStdString();
    ResetCommVar();
    sys::setProgramFolder({});
}

// The start dialog over the sample folder; message boxes are answered and recorded.
class StartDialog : public ::testing::Test {
protected:
    void SetUp() override {
        melta::test::application();
        CollateInit();
        demo::buildDemoFolder(dir.path());
        sys::setProgramFolder(dir.path());
        ASSERT_TRUE(OpenProgramSettings(dir.path()));
        // The answer is fixed at Ok here, and the tests look only at the texts.
        previous = ui::setMessageHandler([this](const ui::Message& m) {
            messages << m.text;
            return ui::Ok;
        });
    }
    void TearDown() override {
        ui::setMessageHandler(previous);
        ResetCommVar();
        sys::setProgramFolder({});
    }
    QTemporaryDir dir;
    ui::MessageHandler previous;
    QStringList messages;
};

TEST_F(StartDialog, InitialisationEnablesBeginWhenIndexesWereMissing) {
    // The index is removed before the dialog is built, because the constructor decides whether
    // work can begin.
    ASSERT_TRUE(QFile::remove(dir.filePath("kladr/k_street.ntx")));
    TStartForm start;
    EXPECT_FALSE(start.ButtonBegin->isEnabled());
    // The grey button says why, and what to do.
    const QString hint = QStringLiteral(
        "Нет файла индекса kladr/k_street.ntx. Нажмите "
        "\"Инициализация\".");
    EXPECT_EQ(start.LabelHint->text(), hint);
    EXPECT_EQ(start.ButtonBegin->toolTip(), hint);
    // The dialog is never shown, so isVisible would be false in any case. isHidden tells whether
    // the label itself was hidden.
    EXPECT_FALSE(start.LabelHint->isHidden());
    start.Inic->click();
    EXPECT_TRUE(start.ButtonBegin->isEnabled());
    EXPECT_TRUE(start.LabelHint->isHidden());
    EXPECT_TRUE(QFile::exists(dir.filePath("kladr/k_street.ntx")));
    EXPECT_FALSE(start.ProgressBar1->isVisible());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

// A path in a message is the user's path, written with "/" throughout.
TEST_F(StartDialog, MissingRateTableIsNamedByItsPath) {
    ASSERT_TRUE(QFile::remove(dir.filePath("tabl/TESN.DBF")));
    // The year's folder may lack its own copy, so the result of this removal is not checked,
    // unlike that of the table in tabl.
    QFile::remove(dir.filePath("work/YEAR2004/TESN.DBF"));
    TStartForm start;
    start.ButtonSmVr->click();
    const QString prefix = QStringLiteral("Отсутствует файл справочника ставок ЕСН :");
    QString said;
    // Other messages may come before or after, so the list is searched by the beginning of the
    // text and then the whole message is compared.
    for (const QString& m : messages) {
        if (m.startsWith(prefix)) {
            said = m;
        }
    }
    EXPECT_EQ(said, prefix + dir.path() + QStringLiteral("/work/YEAR2004/TESN.DBF"))
        << messages.join(" | ").toStdString();
}

// A working folder that cannot be written keeps "Начать работу" grey and says so.
TEST_F(StartDialog, FolderWithoutWritePermissionIsNamed) {
    // The superuser is not bound by folder permissions, so the folder would stay writable and the
    // check would fail for no reason.
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write into any folder";
    }
    const QFile::Permissions before = QFile::permissions(dir.path());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // The dialog tests the folder while it is being built, so the permissions are put back right
    // after. The temporary folder could not be removed without them.
    TStartForm start;
    QFile::setPermissions(dir.path(), before);
    EXPECT_FALSE(start.ButtonBegin->isEnabled());
    EXPECT_TRUE(start.LabelHint->text().startsWith(QStringLiteral("Папка ") + sys::programFolder() +
                                                   QStringLiteral(" недоступна для записи")));
}

TEST_F(StartDialog, BeginWithoutTheCardsAsksForPreparation) {
    ASSERT_TRUE(QFile::remove(dir.filePath("work/YEAR2004/SPIS.DBF")));
    TStartForm start;
    start.show();
    start.ButtonBegin->click();
    // The message names the table that could not be opened before it says what to do.
    const QStringList message = messages.value(0).split(u'\n');
    // The lines are read by index below, so the test stops here unless there are exactly two.
    ASSERT_EQ(message.size(), 2) << messages.value(0).toStdString();
    EXPECT_TRUE(message[0].contains(QStringLiteral("SPIS"), Qt::CaseInsensitive))
        << message[0].toStdString();
    EXPECT_EQ(message[1],
              QStringLiteral("Для работы программы требуется предварительная подготовка. "
                             "Воспользуйтесь пунктом <Cогласование данных>."));
    EXPECT_FALSE(start.isVisible());  // the dialog closes, which ends the program
    // The failed start must leave no data module behind in the global pointer.
    EXPECT_FALSE(SpisDModule);

    // "Согласование данных" makes the missing cards from the template; work can begin.
    messages.clear();
    TStartForm again;
    // The same button that adjusts existing data creates SPIS.DBF here. The missing table brings
    // no question; only the two that exist are asked about.
    again.ButtonSmVr->click();
    // The year's EXT_SPIS and INVAL are there: they are replaced only when the user agrees.
    ASSERT_EQ(messages.size(), 2) << messages.join(" | ").toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("EXT_SPIS.DBF уже есть. Заменить ее")));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("INVAL.DBF уже есть. Заменить ее")));
    EXPECT_TRUE(QFile::exists(sys::resolvePath("work\\YEAR2004\\SPIS.DBF")));
    EXPECT_TRUE(again.LabelPath->text().startsWith(QStringLiteral("Расположение ")));
}
