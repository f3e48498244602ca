/*
 * Checks the service tasks that change whole tables: packing, deleting the year's amounts, taking
 * cards over from another year and switching on the classifier flags. Most tests trigger an item
 * of the main window, while some call PackAll or CopyOldKart directly to see a return value or an
 * exception. The outcome is read back from the table files through rows, bytes and QFile::exists,
 * and the questions asked are read from messages. The tasks work on tables the window also uses,
 * so several tests end by checking that those are active again.
 */
#include "WorkFolder.h"

#include "app/CopyOldKart.h"
#include "app/PackAll.h"
#include "app/TFormMain.h"
#include "app/TFormYslOldSpis.h"

#include "platform/xbase/XbaseError.h"
#include "support/TableHolder.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

using namespace melta;
using melta::test::Row;

namespace {

class ServiceTasks : public melta::test::WorkFolder {
protected:
    void SetUp() override {
        WorkFolder::SetUp();
        window = std::make_unique<TFormMain>(DataModules{spis.get(), sprav.get()});
        window->show();
    }
    // The window works on the modules' tables, so it is destroyed before the base class closes
    // them.
    void TearDown() override {
        window.reset();
        WorkFolder::TearDown();
    }
    // A row appended to an open table with the fields given.
    static void add(xbase::Table& t, const Row& row) {
        // Fields are set as text whatever their type, and the row is complete only after post, so
        // callers may read the file once add has returned.
        t.append();
        for (const auto& [field, text] : row)
            t.setString(field, text);
        t.post();
    }
    static Row named(const QString& surname, const QString& tabN, const QString& name = "ИВАН") {
        return {{"SURNAME", surname}, {"NAME", name}, {"PATRON", ""}, {"TAB_N", tabN}};
    }
    // RTRIM removes the padding of the fixed-width field, so the comparison takes the whole
    // surname and not just its beginning.
    static QString of(const QString& surname) {
        return QStringLiteral("RTRIM(SURNAME)=\"%1\"").arg(surname);
    }
    // Another year's cards: this year's and one card more.
    void oldYear(const QString& y) {
        // The old list is a copy of the current one plus СТАРОВ, so a take-over finds exactly one
        // card that is not here yet. An ASSERT that fails in this helper leaves only the helper,
        // not the test that called it.
        QDir(dir.path()).mkpath("work/YEAR" + y);
        const QString path = sys::resolvePath(OldYearFolder(y) + "SPIS.DBF");
        ASSERT_TRUE(QFile::copy(year("SPIS.DBF"), path));
        xbase::Table t;
        t.open(path, xbase::OpenMode::Exclusive);
        Row old = named("СТАРОВ", "55");
        old["UNIC"] = "12345678";
        add(t, old);
    }

    const demo::DemoPerson first = demo::demoPersons().first();
    std::unique_ptr<TFormMain> window;
};

TEST_F(ServiceTasks, PackMovesRowsToTheCardsNumberAndDeletesRowsWithoutACard) {
    // A card whose personnel number is empty, and rows under names and numbers no card has.
    add(spis->ApTableSpis.table(), named("ПУСТОВ", ""));
    Row moved = named(first.surname, "999", first.name);
    moved["PATRON"] = first.patron;
    for (xbase::Table* t : {&spis->ApTDoxod.table(), &spis->ApTMes.table()}) {
        // Both tables get the same four rows: one under a real name with the wrong number 999, two
        // under a name without a card, and one whose card has an empty number.
        for (const Row& r :
             {moved, named("ПРИЗРАКОВ", "1"), named("ПРИЗРАКОВ", "2"), named("ПУСТОВ", "5")}) {
            Row row = r;
            // In MES the row with number 2 gets month 4 and the others month 3, so the two
            // ПРИЗРАКОВ rows differ in month there; in DOXOD the month is 3 throughout.
            row["MES"] = t == &spis->ApTMes.table() ? (r.at("TAB_N") == "2" ? "4" : "3") : "3";
            add(*t, row);
        }
    }
    // Counted after the additions, so the figure already includes the row under number 999. Once
    // packed, that row must stand under the card's number and the count must stay the same.
    const int doxOf = rows("DOXOD.DBF", of(first.surname));
    const int doxAll = rows("DOXOD.DBF", "1=1");
    window->item("ItemPack")->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    for (const char* file : {"DOXOD.DBF", "MES.DBF"}) {
        EXPECT_EQ(rows(file, of("ПРИЗРАКОВ")), 0) << file;
        EXPECT_EQ(rows(file, of("ПУСТОВ")), 0) << file;
        EXPECT_EQ(rows(file, of(first.surname) + " .AND. RTRIM(TAB_N)=\"999\""), 0) << file;
    }
    EXPECT_EQ(rows("DOXOD.DBF", of(first.surname) +
                                    QStringLiteral(" .AND. RTRIM(TAB_N)=\"%1\"").arg(first.tabN)),
              doxOf);
    // Of the four rows added to DOXOD one is moved and three are deleted: two of ПРИЗРАКОВ and one
    // of ПУСТОВ.
    EXPECT_EQ(rows("DOXOD.DBF", "1=1"), doxAll - 3);
    EXPECT_FALSE(window->ProgressBar1->isVisible());
    EXPECT_TRUE(spis->ApTDoxod.active());
}

TEST_F(ServiceTasks, DeletingAllAmountsOnlyAfterBothQuestions) {
    // The cases share one folder and one window. The two refusals leave both intact, so the case
    // that really deletes has to come last.
    struct Case {
        const char* name;
        QList<ui::Button> answers;
        bool deleted;
    } cases[] = {
        {"first declined", {ui::No}, false},
        {"second declined", {ui::Yes, ui::No}, false},
        {"both confirmed", {ui::Yes, ui::Yes}, true},
    };
    for (const Case& c : cases) {
        messages.clear();
        QList<ui::Button> answers = c.answers;
        // The answers are used up in the order of the questions. When the list is empty the
        // handler returns Ok, which serves the closing notice of the confirmed case.
        ui::setMessageHandler([&](const ui::Message& m) {
            messages << m.text;
            return answers.isEmpty() ? ui::Ok : answers.takeFirst();
        });
        window->item("ItemDelAllSum")->trigger();
        EXPECT_EQ(QFile::exists(year("MES.DBF")), !c.deleted) << c.name;
        EXPECT_EQ(QFile::exists(year("DOXOD.DBF")), !c.deleted) << c.name;
        EXPECT_EQ(window->isVisible(), !c.deleted) << c.name;
        EXPECT_EQ(messages.first(), "Удалять все суммы у всех физических лиц за 2004 год?");
        // A case with a single answer stops at the first question, so messages[1] exists only
        // where two answers were prepared.
        if (c.answers.size() > 1) {
            EXPECT_EQ(messages[1], QString::fromUtf8("ВНИМАНИЕ. Удалять cуммы?"));
        }
    }
    EXPECT_EQ(messages.last(),
              QStringLiteral("Операция закончена. Сейчас программа будет закрыта."));
    EXPECT_FALSE(QFile::exists(year("spis_fio.ntx")));
}

TEST_F(ServiceTasks, CardsTakenOverFromAnotherYear) {
    oldYear("2003");
    const int cards = rows("SPIS.DBF", "1=1");
    struct Case {
        const char* name;
        const char* surname;  // the one card taken; empty: all
        int asked;
        // The old year holds cards + 1 rows and the question counts them all, but only СТАРОВ is
        // new: the first full run copies 1 and the repeated run 0.
        int copied;
    } cases[] = {
        {"one card already here", "ИВАНОВ", 1, 0},
        {"all cards", "", cards + 1, 1},
        {"all again", "", cards + 1, 0},
    };
    for (const Case& c : cases) {
        messages.clear();
        // Zero stands for the whole list; otherwise it is the record number in the old year's
        // table, not in the current one.
        std::uint32_t only = 0;
        if (*c.surname) {
            xbase::Table old;
            old.open(sys::resolvePath("WORK\\YEAR2003\\SPIS.DBF"), xbase::OpenMode::ReadOnly);
            ASSERT_TRUE(old.locate(of(QString::fromUtf8(c.surname))));
            only = old.recNo();
        }
        EXPECT_EQ(CopyOldKart(*spis, *tables, {"2003", only}), c.copied) << c.name;
        EXPECT_EQ(
            messages,
            QStringList{QStringLiteral("Принять карточки в количестве %1 шт. ?").arg(c.asked)})
            << c.name;
    }
    EXPECT_EQ(rows("SPIS.DBF", "1=1"), cards + 1);
    EXPECT_EQ(rows("SPIS.DBF", of("СТАРОВ") + " .AND. UNIC=\"12345678\""), 1);
    messages.clear();
    // A year without a card list gives -1, which callers can tell from 0, the result when there
    // was nothing new to copy.
    EXPECT_EQ(CopyOldKart(*spis, *tables, {"2001", 0}), -1);
    EXPECT_EQ(messages, QStringList{"За 2001 год НЕТ списка карточек."});
}

TEST_F(ServiceTasks, TheTakeOverItemShowsTheDialogAndTakesTheChosenCard) {
    oldYear("2003");
    bool shown = false;
    melta::test::whenModal<TFormYslOldSpis>([&](TFormYslOldSpis& d) {
        shown = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Получение карточек"));
        EXPECT_EQ(d.RadioGroupFilSpis->checkedId(), 1);
        EXPECT_FALSE(d.RxDBLookComboSpis->isEnabled());
        // The year is entered before the single-card choice. СТАРОВ exists only in the old list,
        // so finding that name shows that the combo box was filled from 2003.
        d.ComboBoxGod->setEditText("2003");
        d.RadioGroupFilSpis->button(0)->click();
        EXPECT_TRUE(d.RxDBLookComboSpis->isEnabled());
        const int at = d.RxDBLookComboSpis->findText("СТАРОВ", Qt::MatchStartsWith);
        // A failed ASSERT leaves the lambda here, so setCurrentIndex never receives -1.
        ASSERT_GE(at, 0);
        d.RxDBLookComboSpis->setCurrentIndex(at);
        d.ButtonOk->click();
    });
    window->item("ItemCopyOldKart")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(messages, QStringList{"Принять карточки в количестве 1 шт. ?"});
    EXPECT_EQ(rows("SPIS.DBF", of("СТАРОВ")), 1);
}

}  // namespace

namespace {

TEST_F(ServiceTasks, TheInstructionAndClassifierItems) {
    window->item("ItemInstrPFR")->trigger();
    EXPECT_EQ(messages, QStringList{"Отсутствует файл " + sPathProg + "pfr2003.doc"});
    messages.clear();
    answer = ui::No;
    window->item("VklKladr")->trigger();
    EXPECT_EQ(messages, QStringList{"Для использования справочников без переноса их в программу "
                                    "воспользуйтесь кнопкой \"Поиск расположения спраочников "
                                    "КЛАДР\" в настройках программы."});
    messages.clear();
    xbase::Table& cards = spis->ApTableSpis.table();
    cards.first();
    // One card is switched off on purpose, so the item has something to change and the zero count
    // below means something.
    cards.edit();
    cards.setBool(u"L_KLADR", false);
    cards.post();
    ASSERT_GT(rows("SPIS.DBF", ".NOT. L_KLADR"), 0);
    window->item("ItemVklKladrAll")->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(rows("SPIS.DBF", ".NOT. L_KLADR .OR. .NOT. L_KL_STREE"), 0);
    EXPECT_TRUE(spis->ApTableSpis.active());
}

}  // namespace

namespace {

TEST_F(ServiceTasks, AFailedPackLeavesTheTablesAsTheyWere) {
    add(spis->ApTDoxod.table(), named("ПРИЗРАКОВ", "1"));
    // The snapshot contains the ПРИЗРАКОВ row, which a finished pack would delete. Equal bytes
    // afterwards therefore show that nothing of the broken pack reached the file.
    const QByteArray doxod = bytes(year("DOXOD.DBF"));
    const QByteArray mes = bytes(year("MES.DBF"));
    int calls = 0;
    EXPECT_THROW(PackAll(*spis, *tables,
                         [&](int) {
                             // The callback lets two calls pass and throws on the third, so the
                             // pack breaks off after it has started.
                             if (++calls == 3)
                                 throw xbase::XbaseError("Сбой записи");
                         }),
                 xbase::XbaseError);
    EXPECT_EQ(bytes(year("DOXOD.DBF")), doxod);
    EXPECT_EQ(bytes(year("MES.DBF")), mes);
    EXPECT_TRUE(spis->ApTDoxod.active());
}

TEST_F(ServiceTasks, AmountsHeldByAnotherProgramAreNotDeleted) {
    // The program's own tables are closed while the holder takes MES.DBF and are opened again
    // beside it.
    tables->closeAll();
    melta::test::TableHolder holder(year("MES.DBF"));
    tables->reopen();
    window->item("ItemDelAllSum")->trigger();
    holder.finish();
    // Two questions answered Yes and then the report that names the held file. DOXOD.DBF is not
    // held, yet it must stay too: either both files go or neither.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[2].contains("MES.DBF")) << messages[2].toStdString();
    EXPECT_TRUE(QFile::exists(year("MES.DBF")));
    EXPECT_TRUE(QFile::exists(year("DOXOD.DBF")));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ServiceTasks, TheDialogTellsAYearWithoutCards) {
    melta::test::whenModal<TFormYslOldSpis>([&](TFormYslOldSpis& d) {
        d.ComboBoxGod->setEditText("2001");
        EXPECT_EQ(d.RadioGroupFilSpis->checkedId(), 1);
        d.RadioGroupFilSpis->button(0)->click();
        // Choosing the single card for a year without a list gives the message; leaving through
        // Cancel adds no second one.
        d.ButtonCancel->click();
    });
    window->item("ItemCopyOldKart")->trigger();
    EXPECT_EQ(messages, QStringList{"За 2001 год нет списка карточек."});
}

}  // namespace
