// The monthly window's row writes without a screen, on tables made here.
#include "core/forms/MonthRows.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace melta;

namespace {

Money rub(double r) {
    return Money::fromDouble(r);
}

// The parameter is a reference to an array of exactly six names, so a list of another length does
// not compile. The MES column comes first in each table made from it.
QList<xbase::FieldInfo> moneyFields(const char* const (&names)[6]) {
    QList<xbase::FieldInfo> fields{{"MES", 'N', 2, 0}};
    for (const char* name : names) {
        fields.append({QString::fromLatin1(name), 'N', 16, 2});
    }
    return fields;
}

struct RowTables {
    RowTables() {
        xbase::Table::create(path("DOXOD.DBF"), {{"KOD", 'C', 4, 0},
                                                 {"KOD_ESN_SK", 'C', 4, 0},
                                                 {"MES", 'N', 2, 0},
                                                 {"YES_DOX", 'L', 1, 0},
                                                 {"SUMMA", 'N', 16, 2}});
        xbase::Table::create(path("MES.DBF"), moneyFields(kMesTaxFields));
        xbase::Table::create(path("MES_ESN.DBF"), moneyFields(kMesEsnFields));
        xbase::Table::create(path("YDER.DBF"), {{"MES", 'N', 2, 0}, {"SUMMA", 'N', 16, 2}});
        dox.open(path("DOXOD.DBF"));
        // The income file is opened a second time, which gives two handles with separate
        // positions: one can stay on the row being split while the other adds the new row.
        doxGr.open(path("DOXOD.DBF"));
        mes.open(path("MES.DBF"));
        mesEsn.open(path("MES_ESN.DBF"));
        yder.open(path("YDER.DBF"));
        // The tax writes change an existing row, so each tax table gets one for month 3. The
        // income and withholding tables start empty because their functions append.
        for (xbase::Table* t : {&mes, &mesEsn}) {
            t->append();
            t->setInteger(u"MES", 3);
            t->post();
        }
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Comes before the tables so that it is destroyed after they are closed.
    QTemporaryDir dir;
    xbase::Table dox, doxGr, mes, mesEsn, yder;
};

}  // namespace

TEST(MonthRows, IncomeAndDeductionRowsOfTheMonth) {
    RowTables f;
    // The result is the number of the new record, counted from 1.
    EXPECT_EQ(AppendDoxRow(f.dox, 3, "2000", "БОЛН", rub(1500.25), true), 1u);
    EXPECT_EQ(AppendDoxRow(f.dox, 3, "103", QString(), rub(400), false), 2u);
    f.dox.goTo(1);
    EXPECT_EQ(f.dox.asString(u"KOD"), "2000");
    EXPECT_EQ(f.dox.asString(u"KOD_ESN_SK"), "БОЛН");
    EXPECT_EQ(f.dox.asInteger(u"MES"), 3);
    EXPECT_TRUE(f.dox.asBool(u"YES_DOX"));
    EXPECT_EQ(f.dox.asMoney(u"SUMMA"), rub(1500.25));
    f.dox.goTo(2);
    EXPECT_FALSE(f.dox.asBool(u"YES_DOX"));
    EXPECT_EQ(f.dox.asMoney(u"SUMMA"), rub(400));
}

TEST(MonthRows, SplitLeavesTheShareAndAddsTheImputedRest) {
    RowTables f;
    AppendDoxRow(f.dox, 3, "2000", QString(), rub(1000), true);
    // The position of doxGr tells which row is split, so it must be set before the call.
    f.doxGr.goTo(1);
    const std::uint32_t recNo = SplitDoxRow(f.doxGr, f.dox, 3, {rub(700), rub(300)});
    EXPECT_EQ(recNo, 2u);
    // The row keeps 700 of its 1000, and the other 300 goes to a new row with the same KOD and
    // month but its own KOD_ESN_SK. The first handle must see both changes.
    f.dox.goTo(1);
    EXPECT_EQ(f.dox.asMoney(u"SUMMA"), rub(700));
    f.dox.goTo(2);
    EXPECT_EQ(f.dox.asString(u"KOD"), "2000");
    EXPECT_EQ(f.dox.asString(u"KOD_ESN_SK"), "ВМЕН");
    EXPECT_EQ(f.dox.asMoney(u"SUMMA"), rub(300));
    EXPECT_EQ(f.dox.asInteger(u"MES"), 3);
}

TEST(MonthRows, MonthTaxesGoToTheirFields) {
    RowTables f;
    f.mes.goTo(1);
    WriteMonthTaxes(f.mes, {rub(130), rub(9), rub(35)});
    // The two lists are compared with each other, not with the table: the second tax is 9 in both,
    // so its field keeps the 0 it had, while 0 against 120 and 0 against 30 are written.
    WriteWithheldTaxes(f.mes, {rub(0), rub(9), rub(0)}, {rub(120), rub(9), rub(30)});
    const double want[6] = {130, 9, 35, 120, 0, 30};  // NAD_MES_YD equal already: not written
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(f.mes.asMoney(QString::fromLatin1(kMesTaxFields[k])), rub(want[k]))
            << kMesTaxFields[k];
    }
    f.mesEsn.goTo(1);
    // Six different amounts, so that two swapped fields would show.
    WriteEsnTaxes(f.mesEsn, {rub(1), rub(2), rub(3), rub(4), rub(5), rub(6)});
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f.mesEsn.asMoney(QString::fromLatin1(kMesEsnFields[i])), rub(i + 1));
    }
}

TEST(MonthRows, WithholdingRowOfTheMonth) {
    RowTables f;
    EXPECT_EQ(AppendYderRow(f.yder, 4), 1u);
    // Read without moving first: the table is left on the row just added.
    EXPECT_EQ(f.yder.asInteger(u"MES"), 4);
    // Order 0 is the natural record order, with no index in charge.
    EXPECT_EQ(f.yder.order(), 0);
}

TEST(MonthRows, AWriteTheTableCannotTakeIsTheEnginesError) {
    RowTables f;
    f.mes.goTo(1);
    // The default amounts are all zero, and the write is still attempted: an unknown field raises
    // the error and is not passed over.
    EXPECT_THROW(WriteEsnTaxes(f.mes, {}), xbase::XbaseError) << "MES.DBF has no ESN fields";
}
