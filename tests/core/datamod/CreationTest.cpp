/*
 * Checks what creating the data module does to the work folders and what opening its table
 * components does to the files in them. A WorkFolder comes first and supplies the year and the
 * directory tree; the module built after it works out its paths from that year. Indexes appear
 * when a component is opened, not when the module is created, so the tests look at the files
 * before and after open(). The last tests follow the scale tables, whose data belongs to a year
 * while their indexes lie in the common tabl folder.
 */
#include "WorkFolder.h"

#include "Rows.h"
#include "core/CommVar.h"
#include "core/SpisDModule.h"

#include <gtest/gtest.h>

#include <QFile>

namespace melta {
namespace {

using test::WorkFolder;

TEST(SpisDModuleCreation, MakesAMissingYearFolder) {
    WorkFolder folder(QStringLiteral("2005"));
    ASSERT_FALSE(folder.exists(QStringLiteral("work\\YEAR2005")));
    TSpisDModule module;
    EXPECT_TRUE(folder.exists(QStringLiteral("work\\YEAR2005")));
    EXPECT_EQ(sPathWorkGod, QStringLiteral("work\\YEAR2005\\"));
    // The folders are of three kinds: the year's own, the common work folder and the reference
    // books in tabl. Just the first changes with the year.
    EXPECT_EQ(module.ApTableSpis.folder(), QStringLiteral("work\\YEAR2005\\"));
    EXPECT_EQ(module.ApTSzvk.folder(), QStringLiteral("work\\"));
    EXPECT_EQ(module.ApTVidDox.folder(), QStringLiteral("tabl\\"));
    for (TableComponent* component : module.components()) {
        EXPECT_FALSE(component->active()) << component->name().toStdString();
    }
}

TEST(SpisDModuleCreation, AYearFolderThatCannotBeMadeEndsTheCreation) {
    WorkFolder folder;
    QFile blocker(folder.path("work"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    try {
        TSpisDModule module;
        // Reached when the constructor does not throw. FAIL() returns from the test, so the catch
        // below handles the constructor's error alone.
        FAIL() << "created";
    } catch (const xbase::XbaseError& e) {
        EXPECT_TRUE(e.message().startsWith("Не удалось создать папку ")) << e.what();
        EXPECT_TRUE(e.message().contains("YEAR2004")) << e.what();
    }
}

// For 1998 the year path is the plain work folder, with no YEAR1998 level below it.
TEST(SpisDModuleCreation, Year1998WorksInWorkItself) {
    WorkFolder folder(QStringLiteral("1998"));
    TSpisDModule module;
    EXPECT_EQ(sPathWorkGod, QStringLiteral("work\\"));
    EXPECT_EQ(module.ApTMes.folder(), QStringLiteral("work\\"));
    EXPECT_TRUE(folder.exists(QStringLiteral("work")));
}

TEST(SpisDModuleCreation, OpeningBuildsEveryMissingIndex) {
    WorkFolder folder;
    TSpisDModule module;
    folder.createAllTables();
    const QString year = folder.yearFolder();
    // The index files expected for each component, relative to the work folder. The year prefix
    // marks those kept with the year's data; the others are shared between years.
    const struct {
        TableComponent* component;
        QStringList files;
    } cases[] = {
        {&module.ApTableSpis, {year + "spis_fio.ntx", year + "spis_otf.ntx"}},
        {&module.ApTDoxod, {year + "dox_fiom.ntx"}},
        {&module.ApTMes, {year + "mes.ntx"}},
        {&module.ApTMesESN, {year + "uni_esn.ntx"}},
        {&module.ApTStaj, {year + "staj.ntx"}},
        {&module.ApTYder, {year + "yder.ntx"}},
        {&module.ApTInval, {year + "inval.ntx"}},
        {&module.ApTExtSpis, {year + "ext_spis.ntx"}},
        {&module.ApTShop, {"tabl\\SHOP.NTX"}},
        {&module.ApTSprYder, {"tabl\\spr_yder.ntx"}},
        {&module.ApTSzvk, {"work\\rab.ntx"}},
        {&module.ApTSzvkStaj, {"work\\staj_k.ntx"}},
        {&module.ApTTESN, {"tabl\\TESN.ntx"}},
        {&module.ApTT_PFR, {"tabl\\T_PFR.ntx"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component->name().toStdString());
        for (const QString& file : c.files) {
            // Without this check an index left by an earlier step would pass for one built by
            // open().
            EXPECT_FALSE(folder.exists(file)) << file.toStdString();
        }
        c.component->open();
        for (const QString& file : c.files) {
            EXPECT_TRUE(folder.exists(file)) << file.toStdString();
        }
        EXPECT_EQ(c.component->table().indexCount(), c.files.size());
        // Orders count from 1 and 0 is record order, so an opened table already walks by an index,
        // even where two are attached as for ApTableSpis.
        EXPECT_EQ(c.component->table().order(), 1);
        c.component->close();
    }
    // Books whose indexes are built elsewhere stay in natural order without them.
    module.ApTVidDox.open();
    EXPECT_EQ(module.ApTVidDox.table().indexCount(), 0);
    EXPECT_FALSE(folder.exists("tabl\\vid_dox.ntx"));
}

TEST(SpisDModuleCreation, AMissingTableFailsToOpen) {
    WorkFolder folder;
    TSpisDModule module;
    EXPECT_THROW(module.ApTableSpis.open(), xbase::XbaseError);
    // A failed open leaves the component closed.
    EXPECT_FALSE(module.ApTableSpis.active());
}

TEST(SpisDModuleCreation, PfrScaleComesFrom2003WhenMissing) {
    WorkFolder folder;
    TSpisDModule module;
    // With neither this year's table nor the one of 2003 there is nothing to open or to copy.
    EXPECT_THROW(module.ApTT_PFR.open(), xbase::XbaseError);

    folder.createTable("tabl\\SHOP.DBF");  // tabl\ holds the scale indexes
    folder.createTable("work\\YEAR2003\\T_PFR.DBF");
    {
        xbase::Table old;
        old.open(folder.path("work\\YEAR2003\\T_PFR.DBF"));
        test::addRow(old, {{"ORG", test::text("0")}, {"BAZ", test::number(280000)}});
    }
    module.ApTT_PFR.open();
    EXPECT_TRUE(folder.exists(folder.yearFolder() + "T_PFR.DBF"));
    // The single row is the one added to the 2003 table, so the rows came over and not just the
    // structure.
    EXPECT_EQ(module.ApTT_PFR.table().liveCount(), 1u);
}

// One scale index in tabl\ serves whichever year is open: opening another year's table must
// not walk the first year's keys.
TEST(SpisDModuleCreation, ScaleIndexesFollowTheYearOpened) {
    // Adds rows through a separate Table on the component's file, after closing the component. The
    // bounds are given out of order, so a sorted walk afterwards has to come from the index.
    auto fillScale = [](TableComponent& tesn, std::initializer_list<double> bounds) {
        tesn.close();
        xbase::Table t;
        t.open(tesn.realPath());
        for (double baz : bounds) {
            test::addRow(
                t,
                {{"ORG", test::text("0")}, {"FOND", test::text("0")}, {"BAZ", test::number(baz)}});
        }
    };
    WorkFolder folder2004(QStringLiteral("2004"));
    {
        TSpisDModule module;
        folder2004.createAllTables();
        fillScale(module.ApTTESN, {600000, 100000, 280000});
        module.ApTTESN.open();
        EXPECT_EQ(test::column(module.ApTTESN.table(), "BAZ"),
                  (QStringList{"100000", "280000", "600000"}));
    }
    // The year must change before the second module is created, since the constructor derives the
    // folders from it. The first module has gone out of scope by now.
    sOtchGod = QStringLiteral("2005");
    TSpisDModule module;
    folder2004.createTable("work\\YEAR2005\\TESN.DBF");
    fillScale(module.ApTTESN, {500000, 280000});
    module.ApTTESN.open();
    // The walk holds the two bounds of 2005 and nothing of 2004's 100000 and 600000, although both
    // years name the same index file.
    EXPECT_EQ(test::column(module.ApTTESN.table(), "BAZ"), (QStringList{"280000", "500000"}));
}

}  // namespace
}  // namespace melta
