// The whole sample folder of demo/: every person's month taxes add up to the tax of the year,
// and the year's tax is the basic rate on the year's base.
#include "core/CommVar.h"
#include "core/NdflCalc.h"
#include "core/SpisNdflSource.h"
#include "demo/DemoFolder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace melta;

TEST(DemoFolderNdfl, MonthTaxesAddUpToTheYear) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    demo::buildDemoFolder(dir.path());
    ASSERT_TRUE(OpenProgramSettings(dir.path()));
    TSpisDModule module([] { return 1u; });
    for (TableComponent* c :
         {&module.ApTableSpis, &module.ApTDoxod, &module.ApTMes, &module.ApTVidDox}) {
        c->open();
    }
    SpisNdflSource source(module);
    xbase::Table& spis = module.ApTableSpis.table();
    int persons = 0;
    for (spis.first(); !spis.eof(); spis.skip()) {
        const NdflCard card = source.card();
        SCOPED_TRACE(card.surname.toStdString());
        TRecOneMesNDFL year;
        OneMenAllMes(source, card.key, 12, 1, year);
        const int rate = card.rezident ? source.rates().basic : source.rates().nonResident;
        EXPECT_EQ(year.DoxIs, NalogBaseRate(rate, year.DoxObl, Money()));
        Money months;
        for (int m = 1; m <= 12; ++m) {
            TRecOneMesNDFL r;
            OneMenAllMes(source, card.key, m, m, r);
            months += r.DoxMesIs;
        }
        EXPECT_EQ(months, year.DoxIs);
        ++persons;
    }
    EXPECT_GT(persons, 10);
    ResetCommVar();
}
