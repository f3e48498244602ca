/*
 * Exercises the working tables as one set: opening and closing them together, deleting and
 * rebuilding their indexes, releasing them to an outside report program, and filtering the person
 * table through the condition dialog. The fixture builds a sample folder, makes it the program
 * folder, opens the settings and puts both data modules over it. The cases then work through those
 * modules and through globals such as the year's path and the current filter. Because of these
 * globals, tear-down has to undo every set-up step before the next case starts.
 */
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/M_LibTables.h"
#include "core/SpisDModule.h"
#include "core/forms/M_LibRun.h"
#include "core/forms/SpisConditionSources.h"
#include "core/forms/TFormYslov.h"
#include "demo/DemoFolder.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableModel.h"

#include "support/Application.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace melta;

namespace {

// The sample working folder with both data modules over it.
class WorkingSet : public ::testing::Test {
protected:
    // The order matters: relative table names resolve against the program folder, and ProgIni,
    // which the second module takes by reference, is filled by OpenProgramSettings. The assertion
    // stops here if the settings don't open, before a module is built on them.
    void SetUp() override {
        melta::test::application();
        demo::buildDemoFolder(dir.path());
        sys::setProgramFolder(dir.path());
        ASSERT_TRUE(OpenProgramSettings(dir.path()));
        spis = std::make_unique<TSpisDModule>();
        sprav = std::make_unique<TDModSprav>(dir.path(), *ProgIni);
        // Plain pointers without ownership, valid while the two unique_ptr members hold the
        // modules.
        modules = {spis.get(), sprav.get()};
    }
    // The registered working tables are cleared first, because a case may have registered a local
    // object that is gone by now. Tables close before their modules are destroyed, and the modules
    // go before the settings they were built over.
    void TearDown() override {
        SetWorkingTables(nullptr);
        CloseAllApTable(*spis);
        CloseAllApTable(*sprav);
        spis.reset();
        sprav.reset();
        ResetCommVar();
        sys::setProgramFolder({});
    }
    bool exists(const QString& name) const { return QFileInfo::exists(sys::resolvePath(name)); }

    QTemporaryDir dir;
    std::unique_ptr<TSpisDModule> spis;
    std::unique_ptr<TDModSprav> sprav;
    DataModules modules;
};

}  // namespace

TEST_F(WorkingSet, OpenAllBaseOpensTheSetAndClosesWhatTheFlagSays) {
    OpenAllBase(modules, true);
    for (TableComponent* t : {&spis->ApTableSpis, &spis->ApTDoxod, &spis->ApTMes, &spis->ApTShop,
                              &spis->ApTInval, &spis->ApTStaj, &spis->ApTVidDox})
        EXPECT_TRUE(t->active()) << t->name().toStdString();
    EXPECT_TRUE(sprav->ApTM_Street.active());
    EXPECT_EQ(spis->ApTVidDox.table().mode(), xbase::OpenMode::ReadOnly);
    EXPECT_EQ(sprav->ApTableSprDok.table().mode(), xbase::OpenMode::ReadOnly);
    EXPECT_GE(sprav->ApTableSprDok.table().indexCount(), 1);

    // Called over a set that is already open: with false the person, month and street tables end
    // up closed, not merely left unopened.
    OpenAllBase(modules, false);
    EXPECT_FALSE(spis->ApTableSpis.active());
    EXPECT_FALSE(spis->ApTMes.active());
    EXPECT_FALSE(sprav->ApTM_Street.active());
    EXPECT_TRUE(spis->ApTVidDox.active());  // the books are reopened whatever the flag
    EXPECT_TRUE(spis->ApTStaj.active());
}

TEST_F(WorkingSet, DelAllNtxLeavesTheClassifierAndOpeningRebuilds) {
    const QString year = sPathWorkGod;
    OpenAllBase(modules, true);
    // Both modules let go of their tables before the index files are deleted.
    CloseAllApTable(*spis);
    CloseAllApTable(*sprav);
    // Without these two checks the later "does not exist" results would also hold if the indexes
    // had never been made.
    ASSERT_TRUE(exists(year + QStringLiteral("spis_fio.ntx")));
    ASSERT_TRUE(exists(QStringLiteral("kladr\\k_punkt.ntx")));
    EXPECT_EQ(DelAllNtx(), 0);
    EXPECT_FALSE(exists(year + QStringLiteral("spis_fio.ntx")));
    EXPECT_FALSE(exists(year + QStringLiteral("spis_otf.ntx")));
    EXPECT_FALSE(exists(QStringLiteral("tabl\\spr_dok.ntx")));
    EXPECT_TRUE(exists(QStringLiteral("kladr\\k_punkt.ntx")));
    // Opening this one table brings back both of its indexes.
    spis->ApTableSpis.open();
    EXPECT_TRUE(exists(year + QStringLiteral("spis_fio.ntx")));
    EXPECT_TRUE(exists(year + QStringLiteral("spis_otf.ntx")));
}

TEST_F(WorkingSet, EsnRatesOfTheFourScales) {
    Money r00, r03, r02, r01;
    // All four results have the same type, so a swapped argument would compile; the order is 00,
    // 03, 02, 01.
    StavkiESN(*spis, r00, r03, r02, r01);
    EXPECT_FALSE(spis->ApTTESN.active());
    // The first bracket of each 2004 scale (НК РФ ст. 241): federal budget 28 %, FSS 4 %,
    // TFOMS 3.4 %, FFOMS 0.2 %, given in the order 00, 03, 02, 01.
    EXPECT_EQ(r00, Money::fromInt(28));
    EXPECT_EQ(r03, Money::fromInt(4));
    // Raw money counts ten-thousandths: 34000 is 3.4 and 2000 is 0.2.
    EXPECT_EQ(r02, Money::fromRaw(34000));
    EXPECT_EQ(r01, Money::fromRaw(2000));
}

TEST_F(WorkingSet, ReportProgramSeesNoOpenTableAndTheGridComesBackToItsCard) {
    OpenAllBase(modules, true);
    DataModuleTables tables(modules);
    // Registers the set that RunOtchMain has to close before the program starts and reopen
    // afterwards.
    SetWorkingTables(&tables);
    xbase::Table& cards = spis->ApTableSpis.table();
    cards.goTo(17);
    ui::TableModel grid(cards);
    grid.setColumns({{QStringLiteral("Фамилия"), QStringLiteral("SURNAME"), {}, 20, true}});
    const int row = grid.currentRow();
    ASSERT_GE(row, 0);

    // While the stand-in report program runs, nothing holds the person table.
    const QString spisPath = cards.path();
    QFile script(dir.filePath(QStringLiteral("Blank_04")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script logs its arguments and then sleeps 0.3 s, which leaves the 20 ms probe room for
    // about fifteen looks at the lock.
    script.write("#!/bin/sh\necho \"$@\" > child.log\nsleep 0.3\n");
    // Closing writes the text out and ends write access; Linux refuses to execute a file still
    // open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Shows that the lock check does see an open table, so the absence of locks during the run
    // means something.
    ASSERT_TRUE(xbase::Table::isLockedByOther(spisPath));  // held by the open set
    QList<bool> lockedWhileRunning;
    QTimer probe;
    // The timer can fire only if RunOtchMain keeps events running while it waits. An empty list
    // would prove nothing, hence the check for it after the run.
    QObject::connect(&probe, &QTimer::timeout,
                     [&] { lockedWhileRunning << xbase::Table::isLockedByOther(spisPath); });
    probe.start(20);
    QWidget window;
    window.show();
    EXPECT_TRUE(RunOtchMain(&window, QStringLiteral("AVESN")));
    probe.stop();
    ASSERT_FALSE(lockedWhileRunning.isEmpty());
    EXPECT_FALSE(lockedWhileRunning.contains(true));
    QFile log(dir.filePath(QStringLiteral("child.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The second argument is the current record number of the person table, 17 here.
    EXPECT_EQ(log.readAll(), QByteArray("AVESN 17\n"));
    EXPECT_TRUE(spis->ApTableSpis.active());
    EXPECT_EQ(cards.recNo(), 17u);
    grid.refresh();
    EXPECT_EQ(grid.currentRow(), row);
}

TEST_F(WorkingSet, ConditionDialogOverTheModuleBuildsFiltersTheEngineTakes) {
    OpenAllBase(modules, true);
    spis->ApTShop.open();
    xbase::Table& cards = spis->ApTableSpis.table();
    cards.goTo(17);
    const QString surname = cards.asString(u"SURNAME");
    SpisConditionSources sources(*spis);
    for (int item : {1, 2, 3}) {
        // YslovBild blocks in a modal dialog, so the clicks are queued beforehand and run once its
        // event loop has started.
        QTimer::singleShot(0, [item] {
            auto* form = qobject_cast<TFormYslov*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            if (item == 1) {
                EXPECT_GE(form->RxDBLookComboSpis->currentIndex(), 0);
            }
            form->RadioGroupFilSpis->button(item)->click();
            if (item == 2)
                form->RxDBLooComShop->setRow(0);
            form->ButtonOKClick();
        });
        ASSERT_TRUE(YslovBild(true, false, false));
        // A second read-only table on the same file takes the filter, so counting doesn't move the
        // cards off record 17 and the engine has to parse the expression itself.
        xbase::Table filtered;
        filtered.open(cards.path(), xbase::OpenMode::ReadOnly);
        filtered.setFilter(CurFilSpis);
        int count = 0;
        for (filtered.first(); !filtered.eof(); filtered.skip(1))
            ++count;
        if (item == 1) {
            EXPECT_EQ(CurFilSpis, QStringLiteral("RECNO() = 17"));
            EXPECT_EQ(count, 1);
            EXPECT_EQ(cards.asString(u"SURNAME"), surname);
        } else if (item == 2) {
            EXPECT_TRUE(CurFilSpis.startsWith(QStringLiteral("SHOP = \"")));
            EXPECT_GT(count, 0);
            // Fewer than all live rows shows that the shop filter really leaves someone out; item
            // 3 must keep everybody.
            EXPECT_LT(count, static_cast<int>(cards.liveCount()));
        } else {
            EXPECT_EQ(count, static_cast<int>(cards.liveCount()));
        }
    }
}

TEST_F(WorkingSet, ReattachNtxAttachesOnlyFilesThatExist) {
    OpenAllBase(modules, true);
    xbase::Table& cards = spis->ApTableSpis.table();
    // The missing first file takes up no number: spis_otf becomes order 1, not 2, and its key on
    // SHOP proves which index it is. The indexes attached by OpenAllBase are replaced, not added
    // to.
    ReattachNtx(cards, sPathWorkGod + QStringLiteral("nosuch.ntx"),
                sPathWorkGod + QStringLiteral("spis_otf.ntx"));
    EXPECT_EQ(cards.indexCount(), 1);
    EXPECT_EQ(cards.order(), 1);
    EXPECT_TRUE(cards.indexKey(1).startsWith(QStringLiteral("PADL(RTRIM(SHOP)")));
    ReattachNtx(cards, QString());
    EXPECT_EQ(cards.indexCount(), 0);
}
