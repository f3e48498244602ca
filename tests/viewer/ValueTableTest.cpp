/*
 * Writes values of report cells back into a DBF table with the fields NAME and VALUE, and checks
 * the text helpers behind the lookup. ValueKey() brings a name into the form used for comparing;
 * WriteBackValue() replaces the value in each matching row, or appends a row when none matches.
 * Results are read back from the file in row order.
 */
#include "ViewerFixture.h"

#include "viewer/ValueTable.h"
#include "viewer/ViewStr.h"

using namespace melta::viewer;
using melta::viewer::fixture::readValueTable;
using melta::viewer::fixture::Rows;

TEST(ViewStr, PadLAndReplicate) {
    struct Case {
        QString text;
        int width;
        QString expected;
    };
    // Text longer than the width is cut on the right, so "abcdefg" at 5 gives "abcde". A width of
    // zero or less gives an empty string.
    const Case cases[] = {
        {"ab", 5, "   ab"}, {"abcde", 5, "abcde"}, {"abcdefg", 5, "abcde"},
        {"ab", 0, ""},      {"", 3, "   "},        {"ab", -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PadL(c.text, c.width), c.expected) << c.text.toStdString() << " " << c.width;
    }
    EXPECT_EQ(PadL("7", 3, QLatin1Char('0')), "007");
    EXPECT_EQ(Replicate(QLatin1Char('*'), 3), "***");
    EXPECT_EQ(Replicate(QLatin1Char('*'), 0), "");
}

TEST(ValueKey, UpperCasedAndPaddedOnTheLeftTo20) {
    // The six letters take 14 blanks to reach 20. Trailing blanks do not count, and a longer name
    // keeps its first 20 characters.
    EXPECT_EQ(ValueKey("Memo12"), QString(14, ' ') + "MEMO12");
    EXPECT_EQ(ValueKey("memo12  "), ValueKey("MEMO12"));
    EXPECT_EQ(ValueKey("сумма"), QString(15, ' ') + "СУММА");
    EXPECT_EQ(ValueKey("A23456789012345678901234"), "A2345678901234567890");
}

class WriteBack : public ::testing::Test {
protected:
    // Declared before the table so that the program folder is set first and withdrawn last. The
    // path "Work\" leads to the folder work despite its case and backslash.
    melta::viewer::fixture::ProgramFolder folder;
    ValueTable yellow{QStringLiteral("Work\\"), QStringLiteral("AV_ESN.dbf")};
};

TEST_F(WriteBack, NewCellAppendsItsNameAsGiven) {
    ASSERT_TRUE(WriteBackValue(yellow, "Amount", "1 200,50"));
    ASSERT_TRUE(WriteBackValue(yellow, "Примечание1", "Текст ё"));
    EXPECT_EQ(readValueTable(folder.yellowTable()),
              (Rows{{"Amount", "1 200,50"}, {"Примечание1", "Текст ё"}}));
}

TEST_F(WriteBack, ExistingRowIsReplacedWhateverTheCaseOfItsName) {
    melta::viewer::fixture::createValueTable(folder.yellowTable(),
                                             {{"other", "1"}, {"memo12", "old"}});
    ASSERT_TRUE(WriteBackValue(yellow, "Memo12", "new"));
    // An empty value clears the field but keeps the row, and the stored name keeps its own
    // spelling.
    ASSERT_TRUE(WriteBackValue(yellow, "MEMO12", ""));
    EXPECT_EQ(readValueTable(folder.yellowTable()), (Rows{{"other", "1"}, {"memo12", ""}}));
}

TEST_F(WriteBack, SeveralRowsOfOneCellAreAllReplacedAndNoneIsAdded) {
    melta::viewer::fixture::createValueTable(folder.yellowTable(),
                                             {{"sv1", "a"}, {"x", "keep"}, {"SV1", "b"}});
    ASSERT_TRUE(WriteBackValue(yellow, "sv1", "c"));
    EXPECT_EQ(readValueTable(folder.yellowTable()),
              (Rows{{"sv1", "c"}, {"x", "keep"}, {"SV1", "c"}}));
}

TEST_F(WriteBack, NameIsComparedAsAValueNeverAsAnExpression) {
    // Names that would change an expression pasted from them select only their own row.
    melta::viewer::fixture::createValueTable(folder.yellowTable(), {{"a", "1"}, {"b", "2"}});
    const QString names[] = {R"(a" .OR. "1"="1)", R"(x"+NAME+")", "'a'", "a)"};
    for (const QString& name : names) {
        ASSERT_TRUE(WriteBackValue(yellow, name, "v")) << name.toStdString();
    }
    const Rows rows = readValueTable(folder.yellowTable());
    // Two rows were there and each of the four names matched none of them, so each added its own:
    // 2 + 4 = 6. A name acting as a condition would have overwritten "a" or "b" instead.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (std::pair<QString, QString>("a", "1")));
    EXPECT_EQ(rows[1], (std::pair<QString, QString>("b", "2")));
    EXPECT_EQ(rows[2].first, names[0].left(20));
}

TEST_F(WriteBack, FailuresAreReportedAndWriteNothing) {
    QString detail;
    // The refused cases are a table without a location, a missing file, an empty cell name and,
    // further down, a table lacking the fields.
    EXPECT_FALSE(WriteBackValue(ValueTable(), "Amount", "1", &detail));
    EXPECT_FALSE(detail.isEmpty());
    EXPECT_FALSE(WriteBackValue(ValueTable("Work\\", "NONE.dbf"), "Amount", "1", &detail));
    EXPECT_FALSE(WriteBackValue(yellow, "", "1", &detail));
    // A table without the NAME and VALUE fields.
    melta::xbase::Table::create(folder.path("work/OTHER.dbf"),
                                {melta::xbase::FieldInfo{"KOD", 'C', 4, 0}});
    EXPECT_FALSE(WriteBackValue(ValueTable("Work\\", "OTHER.dbf"), "Amount", "1", &detail));
    EXPECT_TRUE(readValueTable(folder.yellowTable()).empty());
}
