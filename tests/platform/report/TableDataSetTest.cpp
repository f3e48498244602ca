/*
 * Checks a report data set that reads from a DBF table. The fixture writes the form's people into
 * a new table plus one extra record, then prepares the same form either from that table or from
 * the in-memory data, so that the two results can be compared. Other tests step through the data
 * set directly and check how unknown fields and table faults reach the caller as messages.
 */
#include "FormFixture.h"

#include "platform/report/TableDataSet.h"
#include "platform/xbase/Table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace melta::report;
using melta::xbase::FieldInfo;
using melta::xbase::Table;

namespace {

class TableForm : public ::testing::Test {
protected:
    void SetUp() override {
        Table::create(path, {{QStringLiteral("NAME"), 'C', 20, 0},
                             {QStringLiteral("DEPT"), 'C', 12, 0},
                             {QStringLiteral("SUM"), 'N', 12, 2},
                             {QStringLiteral("DATA_IN"), 'D', 8, 0}});
        table.open(path);
        // Keeps the order of the in-memory people, which the page comparison depends on. The loop
        // reads a data member of the temporary, which keeps that temporary alive until the loop
        // ends. DATA_IN stays unset in these records, for the empty date check.
        for (const fixture::Person& p : fixture::FormData().people) {
            table.append();
            table.setString(u"NAME", p.name);
            table.setString(u"DEPT", p.dept);
            table.setDouble(u"SUM", p.sum);
            table.post();
        }
        table.append();  // a person the filter leaves out
        table.setString(u"NAME", QStringLiteral("Уволен"));
        table.setString(u"DEPT", QStringLiteral("Цех"));
        table.setDouble(u"SUM", -1);
        table.setDate(u"DATA_IN", QDate(2004, 2, 1));
        table.post();
    }

    // Runs the form over one of the two sources. The result of prepare() is not returned, so
    // callers judge success by the error text and the pages.
    PreparedReport prepare(bool fromTable, QString* error) {
        Variables vars;
        Report report(&vars);
        fixture::FormData data;
        EXPECT_TRUE(report.tmpl().loadXml(fixture::formXml(), error));
        data.attach(report);
        TableDataSet tableSet(table);
        if (fromTable) {
            report.addDataSet(QStringLiteral("People"), &tableSet);
            // The detail quantities follow the person, as they do over the user data set.
            data.itemSet.onValue = [&](const QString& f) -> QVariant {
                if (f == QLatin1String("ITEM")) {
                    return QStringLiteral("позиция %1").arg(data.itemSet.recNo() + 1);
                }
                // Table records count from 1 and items from 0. For record 3 and its second item
                // this gives 3 - 1 + 1 + 1 = 4.
                return int(table.recNo()) - 1 + data.itemSet.recNo() + 1;
            };
        }
        report.prepare(error);
        return report.prepared();
    }

    QTemporaryDir dir;
    // Initialised from dir, so dir must stay declared above it.
    QString path = dir.filePath(QStringLiteral("SPIS.DBF"));
    Table table;
};

TEST_F(TableForm, ATableUnderAFilterGivesTheSamePagesAsTheUserDataSet) {
    table.setFilter(QStringLiteral("SUM > 0"));
    QString error;
    const PreparedReport fromTable = prepare(true, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const PreparedReport fromUser = prepare(false, &error);
    ASSERT_EQ(fromTable.pageCount(), 3);
    // Compares the whole prepared reports, not just the page counts.
    EXPECT_TRUE(fromTable == fromUser);
}

TEST_F(TableForm, FieldValuesComeTypedAndUnknownFieldsAreNamed) {
    TableDataSet set(table);
    QStringList seen;
    // The hook reads the table itself, so it records which row the cursor stood on when the hook
    // ran.
    set.onFirst = [&] { seen << table.asString(u"NAME"); };
    set.onNext = set.onFirst;
    set.first();
    // Field names match in any case, and the text comes without the padding of its 20-character
    // column.
    EXPECT_EQ(set.value(QStringLiteral("name")), QVariant(QStringLiteral("Иванов Иван")));
    EXPECT_EQ(set.value(QStringLiteral("SUM")), QVariant(1200.5));
    EXPECT_EQ(set.value(QStringLiteral("DATA_IN")), QVariant(QString()));  // the empty date
    // An unknown field gives an invalid value, unlike the empty date, which is a valid empty
    // string.
    EXPECT_FALSE(set.value(QStringLiteral("NOSUCH")).isValid());
    int rows = 1;
    for (set.next(); !set.eof(); set.next()) {
        ++rows;
    }
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(seen.size(), 7);  // once per row, not at the end
    EXPECT_EQ(seen.last(), QStringLiteral("Уволен"));
    // Moves the table, not the data set: value() reads whichever record the table stands on.
    // Record 7 is the extra one, with a date.
    table.goTo(7);
    EXPECT_EQ(set.value(QStringLiteral("DATA_IN")), QVariant(QDate(2004, 2, 1)));

    Variables vars;
    Report report(&vars);
    QString error;
    ASSERT_TRUE(report.tmpl().loadXml(
        R"(<report><page><band kind="masterData" height="20" dataSet="Spis">
             <memo width="100" height="20">[Spis."TAB_N"]</memo></band></page></report>)",
        &error));
    report.addDataSet(QStringLiteral("Spis"), &set);
    // The table has no TAB_N column, so preparation must stop and name the field instead of
    // printing a blank.
    EXPECT_FALSE(report.prepare(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("TAB_N"))) << error.toStdString();
}

TEST_F(TableForm, ATableFaultEndsThePreparationWithItsMessage) {
    table.setFilter(QStringLiteral("SUM > 0"));
    table.close();  // moving a closed cursor is a table fault
    QString error;
    const PreparedReport r = prepare(true, &error);
    // A failed preparation leaves no pages behind, and the fault arrives as text rather than as an
    // exception.
    EXPECT_EQ(r.pageCount(), 0);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ошибка при подготовке отчета")))
        << error.toStdString();
}

}  // namespace
