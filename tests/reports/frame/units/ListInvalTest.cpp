/*
 * Feeds a list of records through a data set into a report and checks the printed rows and the
 * totals. The data set is built on the list and the report's variables, is registered under a name
 * before preparation, and writes each record's texts and the running sums into those variables as
 * the report walks it.
 */
#include "reports/frame/common/FrameFixture.h"

#include "platform/report/Report.h"
#include "reports/esn/ListInval.h"

#include <gtest/gtest.h>

using namespace melta;

TEST(ListInval, RowsAndTotalsAreTheSameAfterEveryPreparation) {
    QList<TRecInval> list;
    TRecInval a;
    a.Fio = QStringLiteral("Иванов Иван Иванович");
    a.GroupInv = 2;
    a.DoxGod = 30001;
    a.DoxMes1 = 10000;
    // A null start date prints as 00.00.0000 while the end date prints normally.
    a.DateInv = InvalPeriodText(QDate(), QDate(2004, 12, 31));
    TRecInval b;
    b.Fio = QStringLiteral("Петров");
    // Group 7 has no text, so the second row shows an empty field there, where group 2 gives "II".
    b.GroupInv = 7;
    b.DoxGod = 5;
    b.DoxMes1 = 2;
    list << a << b;

    report::Variables vars;
    report::Report report(&vars);
    ASSERT_TRUE(report.tmpl().loadXml(test::cellsTemplateXml(), nullptr));
    vars.set(QStringLiteral("a1"), QString());
    vars.set(QStringLiteral("b1"), QString());
    vars.set(QStringLiteral("plain"), QString());
    InvalDataSet inval(list, vars);
    report.addDataSet(QStringLiteral("Inval"), &inval);
    // The second pass shows that sums restart with each walk: 30001 + 5 stays 30006 instead of
    // growing to 60012.
    for (int run = 0; run < 2; ++run) {
        QString error;
        ASSERT_TRUE(report.prepare(&error)) << error.toStdString();
        const QVector<report::ObjectRef> rows = report.prepared().findAll(QStringLiteral("row"));
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(report.prepared().object(rows[0])->value(),
                  QStringLiteral("Иванов Иван Иванович;II;10000;с 00.00.0000 по 31.12.2004"));
        EXPECT_EQ(report.prepared().object(rows[1])->value(), QStringLiteral("Петров;;2;"));
        EXPECT_EQ(report.prepared().value(QStringLiteral("total")), QStringLiteral("30006;10002"));
    }
}

TEST(ListInval, EmptyListReadsNoItem) {
    QList<TRecInval> list;
    report::Variables vars;
    InvalDataSet inval(list, vars);
    // With no record to read, first() still has to set the variables, leaving the text empty and
    // the sum at "0".
    inval.first();
    EXPECT_TRUE(inval.eof());
    EXPECT_EQ(vars.text(QStringLiteral("fioInv")), QString());
    EXPECT_EQ(vars.text(QStringLiteral("sInvDoxGod")), QStringLiteral("0"));
}
