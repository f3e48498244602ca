/*
 * Runs the table model, the grid and the data-aware edits against a real DBF file that the fixture
 * makes anew for each test. The Table and its cursor are the shared state: the model maps rows to
 * record numbers, while TableBinding connects the edits and the grid to the current record. Edits
 * put the table into the Edit state, and postIfEditing writes the record. After a direct cursor
 * move the tests call refresh or rowChanged so that the model or the bound widgets follow.
 */
#include "platform/ui/DbEdits.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/GridHelpers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TableLookupSource.h"
#include "platform/ui/TableModel.h"

#include "support/Application.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace melta;
using namespace melta::ui;
using xbase::FieldInfo;
using xbase::Table;

namespace {

// A small table of departments: KOD, NAME, SUMMA, DATE_IN, ACTIVE.
class TableFixture : public ::testing::Test {
protected:
    // Records 1, 2 and 3 get the keys 1, 5 and 7, so a record number, a row and a key are easy to
    // tell apart. The final first() starts each test on record 1, which the edit tests rely on.
    void SetUp() override {
        melta::test::application();
        path = dir.filePath(QStringLiteral("SHOP.DBF"));
        Table::create(path, {{QStringLiteral("KOD"), 'C', 8, 0},
                             {QStringLiteral("NAME"), 'C', 20, 0},
                             {QStringLiteral("SUMMA"), 'N', 12, 2},
                             {QStringLiteral("DATE_IN"), 'D', 8, 0},
                             {QStringLiteral("ACTIVE"), 'L', 1, 0}});
        table.open(path);
        add(QStringLiteral("1"), QStringLiteral("БУХГАЛТЕРИЯ"));
        add(QStringLiteral("5"), QStringLiteral("ЦЕХ"));
        add(QStringLiteral("7"), QStringLiteral("СКЛАД"));
        table.first();
    }
    // Leaves SUMMA, DATE_IN and ACTIVE blank, which later tests read as 0.00, a blank date and
    // unchecked.
    void add(const QString& kod, const QString& name) {
        table.append();
        table.setString(QStringLiteral("KOD"), kod);
        table.setString(QStringLiteral("NAME"), name);
        table.post();
    }
    // Declared before the table so that it is destroyed after it: the file is closed before its
    // folder is removed.
    QTemporaryDir dir;
    QString path;
    Table table;
};

}  // namespace

TEST(GridHelpers, FittedWidthsFillTheGrid) {
    // W 500, S 16, widths 100 + 200 + 100 (T 400), n 3: scaled by 500 / 440 to 113, 227, 113
    // (T' 453), then each grows by floor((500 - 453 - 16 - 3 - 21) / 3) = 2.
    EXPECT_EQ(fittedWidths({100, 200, 100}, 500, 16), (QList<int>{115, 229, 115}));
    // 50 * 100 / 82 gives 60, which grows by 100 - 60 - 10 - 1 - 21 = 8.
    EXPECT_EQ(fittedWidths({50}, 100, 10), (QList<int>{68}));
    // With no columns the last step of the formula would divide by a count of zero.
    EXPECT_TRUE(fittedWidths({}, 100, 10).isEmpty());
}

TEST_F(TableFixture, ModelFollowsFilterOrderAndCursor) {
    TableModel model(table);
    model.setColumns({{QStringLiteral("Код"), QStringLiteral("KOD"), {}, 8, false},
                      {QStringLiteral("Наименование"), QStringLiteral("NAME"), {}, 20, false},
                      {QStringLiteral("Длина"),
                       {},
                       [](const Table& t) { return QString::number(t.asString(u"NAME").size()); },
                       5,
                       true}});
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("ЦЕХ"));
    // The computed column has a function instead of a field name. БУХГАЛТЕРИЯ has 11 letters, so
    // asString has dropped the padding of the 20-character field.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("11"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Наименование"));
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);

    // Record numbers start at 1 and rows at 0: without a filter record 3 is row 2.
    table.goTo(3);
    model.refresh();
    EXPECT_EQ(model.currentRow(), 2);  // the cursor stays where it stood
    model.setCurrentRow(0);
    EXPECT_EQ(table.recNo(), 1u);

    // The filter hides record 2, so record 3 moves up to row 1 and record 2 has no row, reported
    // as -1.
    table.setFilter(QStringLiteral("KOD <> \"5\""));
    model.refresh();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.recNoAt(1), 3u);
    EXPECT_EQ(model.rowOfRecNo(2), -1);
}

TEST_F(TableFixture, EditAppendAndDeleteWriteThroughTheCursor) {
    TableModel model(table);
    model.setFieldColumns();
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("ЦЕХ №2"), Qt::EditRole));
    // Goes to the record explicitly, so the check does not depend on where setData left the
    // cursor.
    table.goTo(2);
    EXPECT_EQ(table.asString(u"NAME"), QStringLiteral("ЦЕХ №2"));

    // The defaults are applied to the appended record, so its key is already 9 when the model
    // shows it.
    table.setNewRowDefaults([](Table& t) { t.setString(u"KOD", QStringLiteral("9")); });
    const int row = model.appendRow();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(row, 0), Qt::DisplayRole).toString(), QStringLiteral("9"));

    QList<Message> asked;
    // The message is stored before the count is read, so the first question gets No and later ones
    // Yes.
    auto previous = setMessageHandler([&](const Message& m) {
        asked << m;
        return asked.size() == 1 ? No : Yes;
    });
    EXPECT_FALSE(model.deleteRow(0, true));  // "Нет"
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(model.deleteRow(0, true));
    // Row 0 is a different record now, since the previous deletion moved the rows up. Two of the
    // four records are left.
    EXPECT_TRUE(model.deleteRow(0, false));  // no question
    setMessageHandler(previous);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text, QStringLiteral("Удалить запись?"));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(table.liveCount(), 2u);
}

TEST_F(TableFixture, UpAtEofGoesToTheLastRow) {
    TableModel model(table);
    model.setFieldColumns();
    // Skipping past the last record is what sets eof. GridKeyAtEof takes over only for upward keys
    // there; Down is left alone and the cursor stays at eof.
    table.last();
    table.skip(1);
    ASSERT_TRUE(table.eof());
    EXPECT_FALSE(GridKeyAtEof(model, Qt::Key_Down));
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(GridKeyAtEof(model, Qt::Key_PageUp));
    EXPECT_EQ(table.recNo(), 3u);
    EXPECT_FALSE(GridKeyAtEof(model, Qt::Key_Up));  // not at eof any more
}

TEST_F(TableFixture, DataAwareEditsShowAndWriteTheirFields) {
    TableBinding binding(table);
    DbLineEdit name;
    name.setUpperCase(true);
    name.setDataSource(&binding);
    name.setDataField(QStringLiteral("NAME"));
    DbMoneyEdit summa;
    summa.setDataSource(&binding);
    summa.setDataField(QStringLiteral("SUMMA"));
    DbDateEdit date;
    date.setDataSource(&binding);
    date.setDataField(QStringLiteral("DATE_IN"));
    DbCheckBox active(QStringLiteral("Действует"));
    active.setDataSource(&binding);
    active.setDataField(QStringLiteral("ACTIVE"));
    EXPECT_EQ(name.text(), QStringLiteral("БУХГАЛТЕРИЯ"));
    EXPECT_EQ(summa.text(), QStringLiteral("0.00"));

    // Selects the old name so that typing replaces it; the small letters arrive as capitals
    // because of setUpperCase.
    name.selectAll();
    QTest::keyClicks(&name, QStringLiteral("kassa"));
    // Typing alone neither presses Enter nor moves the focus, so the signal that ends the edit is
    // emitted by hand.
    emit name.editingFinished();
    summa.clear();
    QTest::keyClicks(&summa, QStringLiteral("1234.5"));
    emit summa.editingFinished();
    date.setCursorPosition(0);
    // Only digits are typed, day first: 01022005 becomes 1 February 2005.
    QTest::keyClicks(&date, QStringLiteral("01022005"));
    date.setModified(true);
    emit date.editingFinished();
    active.click();
    // The four changes collect in one pending edit of the record until postIfEditing writes them
    // together.
    EXPECT_EQ(table.state(), Table::State::Edit);
    binding.postIfEditing();
    EXPECT_EQ(table.state(), Table::State::Browse);

    // A second table opened on the same file shows what was written to it, not what the first one
    // holds in memory.
    Table other;
    other.open(path, xbase::OpenMode::ReadOnly);
    other.goTo(1);
    EXPECT_EQ(other.asString(u"NAME"), QStringLiteral("KASSA"));
    // The raw amount counts ten-thousandths: 1234.5 * 10000 = 12345000.
    EXPECT_EQ(other.asMoney(u"SUMMA"), Money::fromRaw(12345000));
    EXPECT_EQ(other.asDate(u"DATE_IN"), QDate(2005, 2, 1));
    EXPECT_TRUE(other.asBool(u"ACTIVE"));

    table.goTo(2);
    binding.rowChanged();
    EXPECT_EQ(name.text(), QStringLiteral("ЦЕХ"));
    EXPECT_TRUE(date.isBlank());
    EXPECT_FALSE(active.isChecked());
}

TEST_F(TableFixture, WrongDateIsRefusedAndTheRowKept) {
    TableBinding binding(table);
    DbDateEdit date;
    date.setDataSource(&binding);
    date.setDataField(QStringLiteral("DATE_IN"));
    QStringList shown;
    auto previous = setMessageHandler([&](const Message& m) {
        shown << m.text;
        return Ok;
    });
    date.setText(QStringLiteral("31.02.2005"));
    // QLineEdit::setText clears the modified flag, so it is set again to make the text pass for a
    // user's change.
    date.setModified(true);
    emit date.editingFinished();
    setMessageHandler(previous);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Неверная дата: 31.02.2005.")});
    // A refused date does not even start an edit, and the field returns to the record's own blank
    // date.
    EXPECT_EQ(table.state(), Table::State::Browse);
    EXPECT_TRUE(date.isBlank());
}

TEST_F(TableFixture, LookupComboStoresTheChosenKey) {
    QTemporaryDir d2;
    const QString spisPath = d2.filePath(QStringLiteral("SPIS.DBF"));
    Table::create(spisPath,
                  {{QStringLiteral("SURNAME"), 'C', 20, 0}, {QStringLiteral("SHOP"), 'C', 8, 0}});
    Table spis;
    spis.open(spisPath);
    spis.append();
    spis.setString(u"SURNAME", QStringLiteral("ИВАНОВ"));
    spis.setString(u"SHOP", QStringLiteral("7"));
    spis.post();
    // Rows are found by KOD and shown by NAME, so the stored 7 appears as СКЛАД.
    TableLookupSource shops(table, QStringLiteral("KOD"), {QStringLiteral("NAME")});
    TableBinding binding(spis);
    DbLookupCombo combo;
    combo.setSource(&shops);
    combo.setDataSource(&binding);
    combo.setDataField(QStringLiteral("SHOP"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("СКЛАД"));
    combo.setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which QComboBox keeps for the user's own choice.
    // Index 1 is ЦЕХ, whose key 5, not its name, goes into SHOP.
    emit combo.activated(1);
    EXPECT_EQ(table.recNo(), 2u);  // the departments follow the choice
    binding.postIfEditing();
    EXPECT_EQ(spis.asString(u"SHOP"), QStringLiteral("5"));
}

TEST_F(TableFixture, GridFollowsTheCursorBothWaysAndAsksBeforeDeleting) {
    TableBinding binding(table);
    DbGrid grid(binding);
    grid.model().setFieldColumns();
    DbLineEdit name;
    name.setDataSource(&binding);
    name.setDataField(QStringLiteral("NAME"));
    grid.setCurrentIndex(grid.model().index(2, 0));
    EXPECT_EQ(table.recNo(), 3u);
    EXPECT_EQ(name.text(), QStringLiteral("СКЛАД"));  // the edits follow the grid

    table.goTo(2);
    binding.rowChanged();
    EXPECT_EQ(grid.currentIndex().row(), 1);  // and the grid follows the cursor

    // Puts the cursor past the end, where Up must land on the last record instead of moving up
    // from the grid's current row.
    table.last();
    table.skip(1);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(table.recNo(), 3u);

    int asked = 0;
    auto previous = setMessageHandler([&](const Message&) {
        ++asked;
        return Yes;
    });
    // Ctrl+Delete asks once and, on Yes, removes the current record.
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    setMessageHandler(previous);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(grid.model().rowCount(), 2);
    EXPECT_EQ(table.liveCount(), 2u);
}
