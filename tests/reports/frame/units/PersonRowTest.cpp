/*
 * Builds a one-row table in a temporary folder and checks the keys, months and age group that the
 * row functions read from its current record and the global report year.
 */
#include "core/CommVar.h"
#include "platform/xbase/Table.h"
#include "reports/frame/PersonRow.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace melta;

TEST(PersonRow, KeysAndMonthsComeFromTheCurrentRowWithItsFieldWidths) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/SPIS.DBF");
    using F = xbase::FieldInfo;
    xbase::Table::create(path,
                         {F{"SURNAME", 'C', 6, 0}, F{"NAME", 'C', 4, 0}, F{"PATRON", 'C', 3, 0},
                          F{"TAB_N", 'C', 5, 0}, F{"UNIC", 'C', 8, 0}, F{"DATA_IN", 'D', 8, 0},
                          F{"DATA_OUT", 'D', 8, 0}, F{"DAT_BORN", 'D', 8, 0}, F{"MAN", 'L', 1, 0}});
    xbase::Table t;
    t.open(path);
    t.append();
    t.setString(u"SURNAME", QStringLiteral("Ли"));
    t.setString(u"NAME", QStringLiteral("Ян"));
    // An empty field still takes its full width in the key: 6 + 4 + 3 + 5 gives 18 characters,
    // with three blanks here.
    t.setString(u"PATRON", QString());
    t.setString(u"TAB_N", QStringLiteral("7"));
    t.setString(u"UNIC", QStringLiteral("4711"));
    t.setDate(u"DATA_IN", QDate(2004, 3, 15));
    t.setDate(u"DAT_BORN", QDate(1956, 5, 1));
    t.setBool(u"MAN", false);
    t.post();
    // The year is shared global state, so it is set before the calls and reset at the end.
    sOtchGod = QStringLiteral("2004");
    EXPECT_EQ(KeyFIOTab(t), QStringLiteral("Ли    Ян     7    "));
    EXPECT_EQ(KeyUnic(t), QStringLiteral("4711    "));
    EXPECT_EQ(MesDataIn(t), 3);
    // DATA_OUT was never filled, and a row without a leaving date counts through month 12.
    EXPECT_EQ(MesDataOut(t), 12);
    EXPECT_EQ(PensAgeGroup(t), 0);
    ResetCommVar();
}
