/*
 * Receives monthly data sets through the main window's menu items and checks the rows that reach
 * the year's tables. The tests that open the window first register a callback with whenModal and
 * only then trigger the item, because the callback has to act while the modal window is open.
 * Inside it a month button receives and Button13 ends the visit; the checks on DOXOD.DBF and the
 * settings follow once the trigger has returned.
 */
#include "WorkFolder.h"

#include "app/TFormMain.h"
#include "app/reception/JanPost.h"
#include "app/reception/PostFin.h"
#include "app/reception/TPostNew.h"
#include "platform/ini/IniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace melta;
using melta::test::Row;

namespace {

class ReceptionWindow : public melta::test::WorkFolder {
protected:
    // The base fixture runs first because it opens ProgIni and creates the data modules. The path
    // is written before the window exists, so a reception window opened later starts at the IN
    // folder.
    void SetUp() override {
        WorkFolder::SetUp();
        ProgIni->writeString("Main", "sPathPostBox", in());
        window = std::make_unique<TFormMain>(DataModules{spis.get(), sprav.get()});
        window->show();
    }
    // The main window holds plain pointers to the data modules, so it goes before the base class
    // closes and frees them.
    void TearDown() override {
        window.reset();
        WorkFolder::TearDown();
    }
    // Months count from 1 and the array from 0, so March is months[2].
    QPushButton* button(TPostNew& w, int month) { return w.months[std::size_t(month - 1)]; }

    const Row known = person(demo::demoPersons().first());
    std::unique_ptr<TFormMain> window;
};

TEST_F(ReceptionWindow, TheSalaryItemOpensTheWindowAndAMonthButtonReceives) {
    writeSet(in() + "ZSPI0403.DBF", "FSPI____.STR", {known});
    bool shown = false;
    melta::test::whenModal<TPostNew>([&](TPostNew& w) {
        shown = true;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Прием данных"));
        // The name part 0403 means March 2004. With the persons' set alone the month stays closed;
        // the income set written below and a new look at the folder open it.
        EXPECT_FALSE(button(w, 3)->isEnabled());
        EXPECT_EQ(button(w, 3)->text(), QStringLiteral("Март"));
        writeSet(in() + "ZDOX0403.DBF", "FDOX____.STR", {income(known, "1500")});
        // in() ends with a slash and chopped(1) takes it off, so the next check shows that the
        // window adds the closing backslash itself.
        w.DirEditPathPostBoxAfterDialog(in().chopped(1));
        EXPECT_TRUE(w.folder().endsWith('\\'));
        EXPECT_TRUE(button(w, 3)->isEnabled());
        w.CheckBoxSpisNews->click();
        EXPECT_TRUE(ProgIni->readBool("Main", "bPostEditSpis", false));
        button(w, 3)->click();
        EXPECT_FALSE(button(w, 3)->isEnabled());
        w.Button13->click();
    });
    window->item("ItemInZpl")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(sPrefPost, QStringLiteral("Z"));
    EXPECT_EQ(rows("DOXOD.DBF", QStringLiteral("ISTOCH=\"Z\" .AND. MES=3 .AND. SUMMA=1500")), 1);
    EXPECT_EQ(ProgIni->readString("Main", "sPathPostBox", {}), in().chopped(1).toLower() + '\\');
    // The main window works on its tables again.
    EXPECT_TRUE(spis->ApTableSpis.active());
    EXPECT_TRUE(spis->ApTDoxod.active());
}

TEST_F(ReceptionWindow, TheAdditionalItemReceivesSetsOfSourceF) {
    const QString yymm = "0406";
    writeSet(in() + "FSPI" + yymm + ".DBF", "FSPI____.STR", {known});
    writeSet(in() + "FDOX" + yymm + ".DBF", "FDOX____.STR", {income(known, "700")});
    melta::test::whenModal<TPostNew>([&](TPostNew& w) {
        // Both June sets were written before the window opened, so the button is ready without
        // choosing the folder again.
        EXPECT_TRUE(button(w, 6)->isEnabled());
        button(w, 6)->click();
        w.Button13->click();
    });
    window->item("ItemInFin")->trigger();
    EXPECT_EQ(rows("DOXOD.DBF", QStringLiteral("ISTOCH=\"F\" .AND. MES=6 .AND. SUMMA=700")), 1);
}

TEST_F(ReceptionWindow, TheJanuaryReplicationOffersEveryLaterMonth) {
    // The January tax figures of the first person, to be carried into the sets.
    xbase::Table& mes = spis->ApTMes.table();
    // locate leaves the cursor on the person's January row, and the read of DOX_MES_IS below
    // depends on that position.
    ASSERT_TRUE(
        mes.locate(QStringLiteral("RTRIM(SURNAME)=\"%1\" .AND. MES=1").arg(known.at("SURNAME"))));
    const QString january = mes.asString(u"DOX_MES_IS");
    const int januaryIncomes = rows("DOXOD.DBF", "MES=1");
    // Without January incomes the final comparison would be 0 against 0 and prove nothing.
    ASSERT_GT(januaryIncomes, 0);
    melta::test::whenModal<TPostNew>([&](TPostNew& w) {
        EXPECT_FALSE(button(w, 1)->isEnabled());
        for (int m = 2; m <= 12; ++m)
            EXPECT_TRUE(button(w, m)->isEnabled()) << m;
        xbase::Table set;
        // The prepared sets lie in JAN while the window is open, and the folder is gone after it
        // closes; 0405 is the set for May.
        set.open(sys::resolvePath("JAN\\FSPI0405.DBF"), xbase::OpenMode::ReadOnly);
        EXPECT_TRUE(set.locate(QStringLiteral("RTRIM(SURNAME)=\"%1\"").arg(known.at("SURNAME"))));
        EXPECT_EQ(set.asString(u"DOX_MES_IS"), january);
        set.close();
        button(w, 5)->click();
        w.Button13->click();
    });
    window->item("ItemCopyJan")->trigger();
    EXPECT_EQ(messages.first(),
              QStringLiteral("Подготовить данные января к повторению в остальные месяца?"));
    EXPECT_EQ(sPrefPost, QStringLiteral("F"));
    EXPECT_EQ(rows("DOXOD.DBF", "MES=5 .AND. ISTOCH=\"F\""), januaryIncomes);
    EXPECT_FALSE(QDir(dir.path() + "/JAN").exists());
}

TEST_F(ReceptionWindow, TheJanuaryReplicationDeclinedDoesNothing) {
    answer = ui::No;
    // After the refusal the callback must not be called even once, and ADD_FAILURE reports it if
    // it is.
    EXPECT_FALSE(JanPostBild(*spis, [](const QString&) { ADD_FAILURE(); }));
    EXPECT_FALSE(QDir(dir.path() + "/JAN").exists());
}

}  // namespace
