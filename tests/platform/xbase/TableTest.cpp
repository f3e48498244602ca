// The cursor: orders, scopes, seeks, filters, editing, several opens and their locks.

#include "platform/xbase/Collation.h"
#include "platform/xbase/DbfFile.h"
#include "platform/xbase/FileIo.h"
#include "platform/xbase/NtxIndex.h"
#include "platform/xbase/NtxKey.h"
#include "platform/xbase/RecordView.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace melta::xbase {
namespace {

// Exercises the cursor on small tables made in a temporary directory, nearly all with this field
// list. The usual path is create, open, append rows with fill(), build or attach an index, select
// it with setOrder(), then walk with names() or seek. Order numbers follow attachment from 1, and
// 0 means record order. Tests of sharing open several cursors on one file; a few go below the
// cursor to DbfFile, NtxIndex or the write counter to set up or check what is on disk.
QList<FieldInfo> fields() {
    return {{QStringLiteral("NAME"), 'C', 12, 0},
            {QStringLiteral("KOD"), 'C', 4, 0},
            {QStringLiteral("MES"), 'N', 2, 0},
            {QStringLiteral("SUMMA"), 'N', 14, 2},
            {QStringLiteral("YES_DOX"), 'L', 1, 0}};
}

// Each test gets its own directory, removed with the fixture. The path is initialised from dir, so
// dir has to stay declared before it.
class TableTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("T.DBF"));

    // Rows as (NAME, MES); appended in this order.
    void fill(Table& t, const std::vector<std::pair<QString, int>>& rows) {
        // Each row is posted separately and so goes through the indexes attached at that moment.
        // Only NAME and MES are set; the other fields keep what append() gave them. The cursor is
        // left on the last row added.
        for (const auto& [name, mes] : rows) {
            t.append();
            t.setString(u"NAME", name);
            t.setInteger(u"MES", mes);
            t.post();
        }
    }
    QString ntx(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
};

// Walks the selected order within the current scope and filter and leaves the cursor at eof, so a
// caller that needs a row afterwards has to position again.
QStringList names(Table& t) {
    QStringList out;
    for (t.first(); !t.eof(); t.skip()) {
        out << t.asString(u"NAME");
    }
    return out;
}

TEST_F(TableTest, LatinSortsBeforeCyrillicAndCyrillicAlphabetically) {
    Table::create(path, fields());
    Table t;
    t.open(path);
    fill(t, {{"ЯБЛОКО", 1}, {"Zeta", 1}, {"АБВ", 1}, {"Бор", 1}, {"Alpha", 1}, {"ВАЗ", 1}});
    t.createIndex(ntx("n.ntx"), QStringLiteral("NAME"));
    t.setOrder(1);
    EXPECT_EQ(names(t), QStringList({"Alpha", "Zeta", "АБВ", "Бор", "ВАЗ", "ЯБЛОКО"}));
    t.setOrder(0);
    // Order 0 ignores the index: the first row is the first one appended.
    EXPECT_EQ(names(t).first(), QStringLiteral("ЯБЛОКО"));
}

// The weights the system hands over order keys both when an index is built and when rows
// are added to it later: here Ё (0xF0 in 866) between Е and Ж.
TEST_F(TableTest, KeysFollowTheCollationWeights) {
    CollationTable weights{};
    // Bytes from 0x86 up move one higher to free that weight for Ё. Е stays 0x85 and Ж (0x86)
    // becomes 0x87, so Ё lands between them. The cap at 255 gives bytes 254 and 255 the same
    // weight.
    for (int b = 0; b < 256; ++b) {
        weights[b] = static_cast<std::uint8_t>(b < 0x86 ? b : std::min(b + 1, 255));
    }
    weights[0xF0] = 0x86;
    setCollation(weights);
    // The weights apply to more than this test's table, so the identity is put back even when the
    // test leaves early. Declared before the table, this object is destroyed after it, and the
    // table closes with the weights its keys were made with.
    struct Restore {
        ~Restore() {
            CollationTable identity{};
            for (int b = 0; b < 256; ++b) {
                identity[b] = static_cast<std::uint8_t>(b);
            }
            setCollation(identity);
        }
    } restore;
    Table::create(path, fields());
    Table t;
    t.open(path);
    fill(t, {{"Жук", 1}, {"Еда", 1}, {"Ёлка", 1}});
    t.createIndex(ntx("c.ntx"), QStringLiteral("NAME"));
    t.setOrder(1);
    // These rows are inserted into an existing index, while the three before went through the
    // build; both ways must use the same weights.
    fill(t, {{"Ёж", 1}, {"Ель", 1}});
    EXPECT_EQ(names(t), QStringList({"Еда", "Ель", "Ёж", "Ёлка", "Жук"}));
}

TEST_F(TableTest, ForIndexHoldsOnlyItsRowsAsTheyChange) {
    Table::create(path, fields());
    Table t;
    t.open(path);
    fill(t, {{"A", 3}, {"B", 9}, {"C", 7}});
    // KOD is blank in these rows, so MES alone decides: 9 and 7 are in, 3 is out. The second half
    // puts quotes and a Cyrillic letter into the condition the file has to store.
    t.createIndex(ntx("f.ntx"), QStringLiteral("NAME"),
                  {QStringLiteral("MES > 6 .AND. KOD <> \"Ж\"")});
    t.setOrder(1);
    EXPECT_EQ(names(t), QStringList({"B", "C"}));
    t.closeIndexes();  // the condition comes back from the file as written
    t.attachIndex(ntx("f.ntx"));
    EXPECT_EQ(t.indexKey(1), QStringLiteral("NAME"));
    EXPECT_EQ(NtxIndex(ntx("f.ntx"), false).header().forExpression,
              QStringLiteral("MES > 6 .AND. KOD <> \"Ж\""));
    t.setOrder(1);
    fill(t, {{"D", 12}, {"E", 1}});
    EXPECT_EQ(names(t), QStringList({"B", "C", "D"}));
    ASSERT_TRUE(t.seek(QStringLiteral("C")));
    t.edit();
    // C drops from 7 to 2 and has to leave the index when posted.
    t.setInteger(u"MES", 2);
    t.post();
    // Row 1 is not in the index yet, so it is edited in record order. With MES 8 it must still
    // enter the index, although that order is not selected.
    t.setOrder(0);
    t.goTo(1);
    t.edit();
    t.setInteger(u"MES", 8);
    t.post();
    t.setOrder(1);
    EXPECT_EQ(names(t), QStringList({"A", "B", "D"}));
    // From a row the index leaves out, a step goes to its neighbours by key.
    struct Step {
        std::uint32_t from;  // C (now MES 2) and E (MES 1) are not in the index
        int by;
        const char* reached;  // empty: eof
    };
    // By key C stands between B and D, so its neighbours are those two. E comes after D, the last
    // entry, so a step forward reaches eof.
    const Step steps[] = {{3, 1, "D"}, {3, -1, "B"}, {5, -1, "D"}, {5, 1, ""}};
    for (const Step& s : steps) {
        t.goTo(s.from);
        t.skip(s.by);
        EXPECT_EQ(t.eof() ? QString() : t.asString(u"NAME"), QString::fromLatin1(s.reached))
            << s.from << " by " << s.by;
    }
}

TEST_F(TableTest, UniqueIndexKeepsTheFirstRowOfAKey) {
    Table::create(path, fields());
    Table t;
    t.open(path);
    fill(t, {{"K", 1}, {"K", 2}, {"J", 3}});
    // No condition, unique. Of the two K rows only the first gets an entry.
    t.createIndex(ntx("u.ntx"), QStringLiteral("NAME"), {{}, true});
    t.setOrder(1);
    ASSERT_TRUE(t.seek(QStringLiteral("K")));
    EXPECT_EQ(t.recNo(), 1u);
    // The fourth row is stored in the table but adds no entry, since its key is already there:
    // four records, two names in the walk.
    fill(t, {{"K", 4}});
    EXPECT_EQ(names(t), QStringList({"J", "K"}));
    EXPECT_EQ(t.recordCount(), 4u);
}

TEST_F(TableTest, ScopesAndSeeksAtTheirBoundaries) {
    Table::create(path, fields());
    Table t;
    t.open(path);
    fill(t, {{"B2", 1}, {"A1", 1}, {"C1", 1}, {"B1", 1}, {"A2", 1}, {"B3", 1}});
    t.createIndex(ntx("s.ntx"), QStringLiteral("NAME"));
    t.setOrder(1);
    struct SeekCase {
        const char* value;
        bool soft;
        bool found;
        const char* reached;  // empty: eof
    };
    // A value shorter than the key matches as a prefix, so "B" finds B1 and the empty value finds
    // the first row. An exact miss ends at eof; a soft miss stops at the next larger key, B9 at
    // C1, and reaches eof only when there is none, as for Z.
    const SeekCase seeks[] = {
        {"B", false, true, "B1"},  {"B1", false, true, "B1"}, {"B0", false, false, ""},
        {"B0", true, false, "B1"}, {"B9", true, false, "C1"}, {"Z", true, false, ""},
        {"", false, true, "A1"},   {"0", true, false, "A1"},
    };
    for (const SeekCase& s : seeks) {
        EXPECT_EQ(t.seek(QString::fromUtf8(s.value), s.soft), s.found) << s.value;
        EXPECT_EQ(t.eof() ? QString() : t.asString(u"NAME"), QString::fromUtf8(s.reached))
            << s.value << (s.soft ? " soft" : "");
    }

    // A bottom key takes in every key that begins with it.
    t.setScope(QStringLiteral("B"), QStringLiteral("B"));
    EXPECT_EQ(names(t), QStringList({"B1", "B2", "B3"}));
    t.last();
    EXPECT_EQ(t.asString(u"NAME"), QStringLiteral("B3"));
    // C1 follows in the index but lies outside the scope, so the step ends at eof; the step back
    // must return to B3 and not to C1.
    t.skip();
    EXPECT_TRUE(t.eof());
    t.skip(-1);
    EXPECT_EQ(t.asString(u"NAME"), QStringLiteral("B3"));
    t.first();
    // A step before the first row sets bof() and keeps the cursor on B1.
    t.skip(-1);
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.asString(u"NAME"), QStringLiteral("B1"));
    // C1 exists, yet a seek does not leave the scope.
    EXPECT_FALSE(t.seek(QStringLiteral("C1")));
    EXPECT_TRUE(t.eof());
    // Without the scope this would stop at C1, which is past the bottom key.
    EXPECT_FALSE(t.seek(QStringLiteral("B9"), true));
    EXPECT_TRUE(t.eof());
    // The next key after "A" is A1, above the scope, so the soft seek moves down to the first row
    // inside it.
    EXPECT_FALSE(t.seek(QStringLiteral("A"), true));
    EXPECT_EQ(t.asString(u"NAME"), QStringLiteral("B1"));

    // Both bounds belong to the scope.
    t.setScope(QStringLiteral("A2"), QStringLiteral("B2"));
    EXPECT_EQ(names(t), QStringList({"A2", "B1", "B2"}));
    t.setScope(QStringLiteral("X"), QStringLiteral("Y"));
    t.first();
    // isEmpty() answers for the scope; the table still has six rows.
    EXPECT_TRUE(t.isEmpty());
    t.clearScope();
    EXPECT_EQ(names(t).size(), 6);
}

// A descending order walks from the largest key; seeks and scopes follow its direction.
TEST_F(TableTest, DescendingOrderSeeksAndScopes) {
    Table::create(path, fields());
    Table t;
    t.open(path);
    fill(t, {{"B2", 1}, {"A1", 1}, {"C1", 1}, {"B1", 1}, {"A2", 1}, {"B3", 1}});
    t.createIndex(ntx("d.ntx"), QStringLiteral("NAME"), {{}, false, true});
    t.setOrder(1);
    EXPECT_EQ(names(t), QStringList({"C1", "B3", "B2", "B1", "A2", "A1"}));
    struct SeekCase {
        const char* value;
        bool soft;
        bool found;
        const char* reached;
    };
    // The same rules as in a rising order, but "next" means the next smaller key: B5 stops at B3
    // and B0 at A2. Nothing is smaller than "0", so it ends at eof, while Z stops at C1, where the
    // walk starts. The prefix "B" finds its largest key, B3.
    const SeekCase seeks[] = {
        {"B", false, true, "B3"}, {"B5", true, false, "B3"}, {"B0", true, false, "A2"},
        {"0", true, false, ""},   {"Z", true, false, "C1"},
    };
    for (const SeekCase& s : seeks) {
        EXPECT_EQ(t.seek(QString::fromLatin1(s.value), s.soft), s.found) << s.value;
        EXPECT_EQ(t.eof() ? QString() : t.asString(u"NAME"), QString::fromLatin1(s.reached))
            << s.value;
    }
    t.setScope(QStringLiteral("B"), QStringLiteral("B"));
    EXPECT_EQ(names(t), QStringList({"B3", "B2", "B1"}));
    t.last();
    // The last row of a descending scope is the one with its smallest key.
    EXPECT_EQ(t.asString(u"NAME"), QStringLiteral("B1"));
}

// Numbers as keys: negatives first (the largest magnitude first), then zero and positives;
// a numeric seek finds its row exactly.
TEST_F(TableTest, NumericKeysOrderAndSeek) {
    Table::create(path, fields());
    Table t;
    t.open(path);
    // In record order, so -3 is record 2. Negatives with different magnitudes and a zero are
    // included because their order cannot come from comparing the digits alone.
    const double sums[] = {12.5, -3, 0, -120.25, 7, -0.5, 1000000};
    for (double s : sums) {
        t.append();
        t.setDouble(u"SUMMA", s);
        t.post();
    }
    t.createIndex(ntx("sum.ntx"), QStringLiteral("SUMMA"));
    t.setOrder(1);
    std::vector<double> walked;
    for (t.first(); !t.eof(); t.skip()) {
        walked.push_back(t.asDouble(u"SUMMA"));
    }
    EXPECT_EQ(walked, (std::vector<double>{-120.25, -3, -0.5, 0, 7, 12.5, 1000000}));
    EXPECT_TRUE(t.seek(Value::numeric(-3)));
    EXPECT_EQ(t.recNo(), 2u);
    // There is no 8, so the soft seek stops at 12.5, and that is the row edited next.
    EXPECT_FALSE(t.seek(Value::numeric(8), true));
    EXPECT_EQ(t.asDouble(u"SUMMA"), 12.5);
    // Kept in order as rows change.
    t.edit();
    // Below -120.25, so the row has to move from near the end of the index to its start.
    t.setDouble(u"SUMMA", -1000);
    t.post();
    t.first();
    EXPECT_EQ(t.asDouble(u"SUMMA"), -1000);
}

TEST_F(TableTest, FilterHiddenDeletedRowsAndLocate) {
    Table::create(path, fields());
    Table t;
    t.open(path);
    fill(t, {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}});
    t.goTo(2);
    t.deleteRecord();
    EXPECT_EQ(t.asString(u"NAME"), QStringLiteral("C"));  // moved on past the deleted row
    EXPECT_EQ(names(t), QStringList({"A", "C", "D"}));
    EXPECT_EQ(t.recordCount(), 4u);
    EXPECT_EQ(t.liveCount(), 3u);
    t.setFilter(QStringLiteral("MES >= 3"));
    EXPECT_EQ(names(t), QStringList({"C", "D"}));
    // An empty text removes the filter; deleted rows stay hidden until the next call.
    t.setFilter({});
    t.setDeletedHidden(false);
    EXPECT_EQ(names(t), QStringList({"A", "B", "C", "D"}));
    EXPECT_TRUE(t.locate(QStringLiteral("NAME = \"D\"")));
    EXPECT_EQ(t.recNo(), 4u);
    // A failed locate ends at eof, where recNo() is one past the last record: 5 in a table of
    // four.
    EXPECT_FALSE(t.locate(QStringLiteral("MES > 10")));
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 5u);
}

TEST_F(TableTest, EditingWithDefaultsCancelAndExactMoney) {
    Table::create(path, fields());
    Table t;
    t.open(path);
    // Runs inside append(), before control returns to the caller, so the defaults can be read at
    // once and overwritten before post().
    t.setNewRowDefaults([](Table& row) {
        row.setString(u"KOD", QStringLiteral("2000"));
        row.setBool(u"YES_DOX", true);
    });
    t.append();
    EXPECT_EQ(t.state(), Table::State::Insert);
    EXPECT_EQ(t.asString(u"KOD"), QStringLiteral("2000"));
    // SUMMA has two decimals, so the third is rounded on storing: .125 becomes .13.
    t.setMoney(u"SUMMA", *Money::parse(u"1234567890.125"));
    t.post();
    EXPECT_EQ(t.recNo(), 1u);
    EXPECT_EQ(t.asMoney(u"SUMMA"), *Money::parse(u"1234567890.13"));
    EXPECT_TRUE(t.asBool(u"YES_DOX"));
    t.append();
    // Cancelling an append leaves no record behind and takes the cursor back to the row it came
    // from.
    t.cancel();
    EXPECT_EQ(t.recordCount(), 1u);
    EXPECT_EQ(t.recNo(), 1u);
    t.edit();
    t.setString(u"KOD", QStringLiteral("1"));
    t.cancel();
    EXPECT_EQ(t.asString(u"KOD"), QStringLiteral("2000"));
    // cancel() has ended the edit, and a field can be set only between edit() or append() and
    // post() or cancel().
    EXPECT_THROW(t.setString(u"KOD", QStringLiteral("x")), XbaseError);  // not editing
    t.edit();
    // Text that is no number, a value of three digits for a field two wide and an unknown field
    // name are all refused, and MES still reads as 0 afterwards.
    EXPECT_THROW(t.setString(u"MES", QStringLiteral("abc")), XbaseError);
    EXPECT_THROW(t.setInteger(u"MES", 100), XbaseError);
    EXPECT_THROW(t.setString(u"NOSUCH", QStringLiteral("x")), XbaseError);
    t.cancel();
    EXPECT_EQ(t.asInteger(u"MES"), 0);
    // By field number, and text read into fields of every type.
    t.edit();
    // Field numbers start at 0, so 2 is MES, 3 is SUMMA and 4 is YES_DOX. Blanks around a number
    // are accepted.
    t.setString(2, QStringLiteral(" 7 "));
    t.setString(4, QStringLiteral("F"));
    t.setString(3, QStringLiteral("-0.5"));
    t.post();
    EXPECT_EQ(t.asString(1), QStringLiteral("2000"));
    EXPECT_EQ(t.asInteger(2), 7);
    EXPECT_FALSE(t.asBool(4));
    // The text comes back with the two decimals of the field, not as it was typed.
    EXPECT_EQ(t.asString(3), QStringLiteral("-0.50"));
    // Half a unit is 5000 ten-thousandths.
    EXPECT_EQ(t.asMoney(3), Money::fromRaw(-5000));
    EXPECT_THROW(t.asString(9), XbaseError);
}

TEST_F(TableTest, CursorsOverOneFileSeeEachOthersRows) {
    Table::create(path, fields());
    Table a;
    Table b;
    a.open(path);
    a.createIndex(ntx("n.ntx"), QStringLiteral("NAME"));
    b.open(path);
    b.attachIndex(ntx("n.ntx"));
    a.setOrder(1);
    b.setOrder(1);
    // Rows written through a must enter the index that b also has open, for b's seek to find them.
    fill(a, {{"M", 1}, {"C", 1}});
    ASSERT_TRUE(b.seek(QStringLiteral("C")));
    b.edit();
    b.setString(u"NAME", QStringLiteral("Z"));
    b.post();
    fill(b, {{"A", 2}});
    EXPECT_EQ(names(a), QStringList({"A", "M", "Z"}));
    EXPECT_EQ(a.recordCount(), 3u);
    // Each keeps its own position and order.
    a.setOrder(0);
    a.goTo(1);
    // Z is the last name, while a stays on record 1 in record order.
    b.last();
    EXPECT_EQ(a.asString(u"NAME"), QStringLiteral("M"));
    EXPECT_EQ(b.asString(u"NAME"), QStringLiteral("Z"));
}

// A reader moving in record order takes no lock and reads the count once a scan, yet sees
// what another open writes meanwhile: a changed row at once, appended rows when it reaches
// the end; a reader over the index sees the new entries in their places.
TEST_F(TableTest, ReadersSeeRowsWrittenWhileTheyMove) {
    Table::create(path, fields());
    Table writer;
    writer.open(path);
    writer.createIndex(ntx("n.ntx"), QStringLiteral("NAME"));
    writer.setOrder(1);
    fill(writer, {{"B", 1}, {"D", 2}, {"F", 3}});
    Table plain;
    plain.open(path, OpenMode::ReadOnly);
    Table indexed;
    indexed.open(path);
    indexed.attachIndex(ntx("n.ntx"));
    indexed.setOrder(1);
    // Both readers stand on B before anything changes, so whatever they see later was written
    // during their move.
    plain.first();
    indexed.first();
    ASSERT_EQ(plain.asString(u"NAME"), QStringLiteral("B"));
    ASSERT_EQ(indexed.asString(u"NAME"), QStringLiteral("B"));
    ASSERT_TRUE(writer.seek(QStringLiteral("D")));
    writer.edit();
    // Record 2 keeps its number, so plain meets E where D was; in the index the entry moves behind
    // the new C.
    writer.setString(u"NAME", QStringLiteral("E"));
    writer.post();
    fill(writer, {{"C", 4}, {"G", 5}});
    QStringList seen{plain.asString(u"NAME")};
    for (plain.skip(); !plain.eof(); plain.skip()) {
        seen << plain.asString(u"NAME");
    }
    // Record order: C and G were appended as records 4 and 5 and come last whatever their names.
    EXPECT_EQ(seen, QStringList({"B", "E", "F", "C", "G"}));
    QStringList ordered{indexed.asString(u"NAME")};
    for (indexed.skip(); !indexed.eof(); indexed.skip()) {
        ordered << indexed.asString(u"NAME");
    }
    EXPECT_EQ(ordered, QStringList({"B", "C", "E", "F", "G"}));
    EXPECT_TRUE(indexed.seek(QStringLiteral("G")));
    EXPECT_EQ(indexed.recNo(), 5u);
    // Back from the end, the last row is the one appended last.
    plain.skip(-1);
    EXPECT_EQ(plain.asString(u"NAME"), QStringLiteral("G"));
    fill(writer, {{"H", 6}});
    // last() has to read the count again, since H was appended after the scan had ended.
    plain.last();
    EXPECT_EQ(plain.recNo(), 6u);
}

// Text keys are made from the stored bytes without a round trip through QString; they are
// the bytes the round trip gives, for every byte a field can hold (NUL reads as a blank).
TEST_F(TableTest, KeysFromStoredBytesEqualKeysThroughText) {
    Table::create(path, fields());
    {
        // Written below the cursor, since setString() takes text and could not place arbitrary
        // bytes. The block closes the file before it is opened again for reading.
        DbfFile file(path, true);
        QByteArray r = file.blankRecord();
        for (int b = 0; b < 256; ++b) {
            for (int i = 0; i < 12; ++i) {
                // Byte 0 of a record is the deletion mark, so NAME takes bytes 1 to 12. Over the
                // 256 rows each of its columns goes through all byte values; in row 250 the second
                // column holds (250 + 37) % 256 = 31.
                r[1 + i] = static_cast<char>((b + i * 37) % 256);
            }
            // KOD starts at byte 13. Its first two bytes run through the values in opposite
            // directions and the other two stay blank.
            r[13] = static_cast<char>(b);
            r[14] = static_cast<char>(255 - b);
            file.encode(r, 2, Value::numeric(b % 13));
            file.encode(r, 4, Value::ofLogical(b % 2 == 0));
            file.writeTail(static_cast<std::uint32_t>(b + 1), r);
        }
        file.writeCount(256);
    }
    DbfFile file(path, false);
    // Parsing needs the fields but no particular row, so a blank record stands in, and each parsed
    // key is then evaluated on all the rows.
    const QByteArray blank = file.blankRecord();
    const RecordView shape(file, blank, 0);
    const char* texts[] = {"NAME",
                           "NAME+KOD",
                           "KOD+STR(MES,2)+IIF(YES_DOX,\"T\",\"F\")+NAME",
                           "UPPER(NAME)+KOD",
                           "RTRIM(NAME)+KOD+NAME",
                           "LEFT(NAME,3)"};
    QByteArray r;
    for (const char* text : texts) {
        const Expression key = Expression::parse(QString::fromLatin1(text), shape);
        // Length 4 cuts the longer keys, 16 is exactly NAME+KOD, and 60 exceeds the longest one
        // here, 12 + 4 + 12 = 28.
        for (const int length : {4, 16, 60}) {
            for (std::uint32_t n = 1; n <= 256; ++n) {
                file.readRecord(n, r);
                const RecordView row(file, r, n);
                // keyOfRow works from the record while the other side evaluates to a Value first;
                // RTRIM is the hard case, as it shifts the fields that follow it.
                ASSERT_EQ(keyOfRow(key, row, length, 0), keyBytes(key.evaluate(row), length, 0))
                    << text << " row " << n;
            }
        }
    }
}

// Open exclusively, an append writes its record, its leaf page and the count (the index
// header's version raise waits for the close), and the files closed are byte for byte the
// files the same appends make when the table is shared.
TEST_F(TableTest, ExclusiveAppendsWriteThreeTimesAndTheSameFiles) {
    // Makes the same table and index in either mode and returns both files' bytes. Write counts
    // are collected only when a list is passed.
    auto run = [&](OpenMode mode, const QString& name, std::vector<int>* writes) {
        const QString table = dir.filePath(name + QStringLiteral(".DBF"));
        const QString index = dir.filePath(name + QStringLiteral(".ntx"));
        Table::create(table, fields());
        Table t;
        t.open(table, mode);
        t.createIndex(index, QStringLiteral("NAME+STR(MES,2)"));
        t.setOrder(1);
        for (int i = 0; i < 300; ++i) {
            t.append();
            // 7919 and 300 have no common factor, so each number from 0 to 299 comes up once, out
            // of order: 0, 119, 238, 57. The inserts therefore fall all over the index.
            t.setString(u"NAME", QStringLiteral("Ряд%1").arg((i * 7919) % 300));
            t.setInteger(u"MES", i % 12);
            // Armed only around post(), so writes made by append() itself are not counted.
            io::fault::arm(io::fault::Kind::Write, 1 << 30, EIO);  // counts, never fails
            t.post();
            if (writes) {
                writes->push_back(io::fault::seen(io::fault::Kind::Write));
            }
            io::fault::disarm();
        }
        // The files can be compared only after the close, because an exclusive open puts off part
        // of the index header until then.
        t.close();
        QFile dbf(table);
        QFile ntx(index);
        EXPECT_TRUE(dbf.open(QIODevice::ReadOnly) && ntx.open(QIODevice::ReadOnly));
        QByteArray dbfBytes = dbf.readAll();
        // The two runs may fall on different days, which must not make the files differ.
        dbfBytes.remove(1, 3);  // the date of the last update
        return std::make_pair(dbfBytes, ntx.readAll());
    };
    std::vector<int> writes;
    const auto exclusive = run(OpenMode::Exclusive, QStringLiteral("X"), &writes);
    const auto shared = run(OpenMode::Shared, QStringLiteral("S"), nullptr);
    EXPECT_EQ(exclusive.first, shared.first);
    EXPECT_EQ(exclusive.second, shared.second);
    // An insert that splits a page writes more than three times, so most of the 300 must be
    // exactly three and none may be fewer.
    EXPECT_GT(std::count(writes.begin(), writes.end(), 3), 250);
    EXPECT_EQ(*std::min_element(writes.begin(), writes.end()), 3);
}

TEST_F(TableTest, AnIndexRebuiltByOneOpenServesTheOthers) {
    Table::create(path, fields());
    Table a;
    Table b;
    a.open(path);
    fill(a, {{"M", 1}});
    a.createIndex(ntx("n.ntx"), QStringLiteral("NAME"));
    b.open(path);
    b.attachIndex(ntx("n.ntx"));
    b.setOrder(1);
    ASSERT_TRUE(b.seek(QStringLiteral("M")));
    // With its index closed, a appends a row the index file does not learn about.
    a.closeIndexes();
    fill(a, {{"Q", 1}});  // not in the index until it is built again
    EXPECT_FALSE(b.seek(QStringLiteral("Q")));
    // The index is built again under the same name while b has it attached; b must find the new
    // entry without attaching again.
    a.createIndex(ntx("n.ntx"), QStringLiteral("NAME"));
    EXPECT_TRUE(b.seek(QStringLiteral("Q")));
    EXPECT_EQ(b.recNo(), 2u);
    b.skip(-1);
    EXPECT_EQ(b.asString(u"NAME"), QStringLiteral("M"));
}

TEST_F(TableTest, LocksBetweenOpensOfOneProcess) {
    Table::create(path, fields());
    EXPECT_FALSE(Table::isLockedByOther(path));
    Table a;
    Table b;
    a.open(path, OpenMode::Shared);
    EXPECT_FALSE(a.isLockedByOther());  // its own lock does not count
    b.open(path, OpenMode::Shared);
    EXPECT_TRUE(a.isLockedByOther());
    EXPECT_TRUE(Table::isLockedByOther(path));
    // Creating would overwrite a table that a and b have open.
    EXPECT_THROW(Table::create(path, fields()), XbaseError);
    Table c;
    EXPECT_THROW(c.open(path, OpenMode::Exclusive), XbaseError);
    // Plain POSIX record locks are dropped for the whole process when any descriptor of the file
    // is closed; b's lock has to outlast a's close all the same.
    a.close();  // b's lock stays
    EXPECT_THROW(c.open(path, OpenMode::Exclusive), XbaseError);
    EXPECT_TRUE(Table::isLockedByOther(path));
    b.close();
    EXPECT_FALSE(Table::isLockedByOther(path));
    // The earlier failed opens leave c usable, so it can open once the others are gone.
    c.open(path, OpenMode::Exclusive);
    EXPECT_THROW(a.open(path, OpenMode::Shared), XbaseError);
    // An exclusive open keeps readers out as well as writers.
    EXPECT_THROW(a.open(path, OpenMode::ReadOnly), XbaseError);
    c.close();
    a.open(path, OpenMode::ReadOnly);
    EXPECT_THROW(a.append(), XbaseError);
    EXPECT_THROW(a.pack(), XbaseError);
}

TEST_F(TableTest, PackAndZapNeedExclusiveAndRebuildIndexes) {
    Table::create(path, fields());
    Table t;
    t.open(path);
    fill(t, {{"C", 1}, {"A", 2}, {"B", 3}});
    t.createIndex(ntx("n.ntx"), QStringLiteral("NAME"));
    t.setOrder(1);
    ASSERT_TRUE(t.seek(QStringLiteral("A")));
    t.deleteRecord();
    // The default open is not exclusive, so pack() refuses, and the deleted row is still there for
    // the packing below.
    EXPECT_THROW(t.pack(), XbaseError);
    // Opening again on the same cursor gives up its own shared lock first. The test then attaches
    // the index and selects the order anew.
    t.open(path, OpenMode::Exclusive);
    t.attachIndex(ntx("n.ntx"));
    t.setOrder(1);
    t.pack();
    Table other;  // the packed file is still held exclusively
    EXPECT_THROW(other.open(path, OpenMode::Shared), XbaseError);
    // The packed copy is made beside the table under this name and must not stay behind.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".pack")));
    EXPECT_EQ(t.recordCount(), 2u);
    EXPECT_EQ(names(t), QStringList({"B", "C"}));
    ASSERT_TRUE(t.seek(QStringLiteral("C")));
    // Packing removes record 2, so B moves from 3 to 2 and C stays 1; the index must hold the new
    // numbers.
    EXPECT_EQ(t.recNo(), 1u);
    t.zap();
    EXPECT_EQ(t.recordCount(), 0u);
    EXPECT_TRUE(t.isEmpty());
    // The index is emptied with the table, or this would find an entry for a row that is gone.
    EXPECT_FALSE(t.seek(QStringLiteral("C")));
}

TEST_F(TableTest, CreateFromStructureAndAppendFromWithCondition) {
    const QString structure = dir.filePath(QStringLiteral("STRU.DBF"));
    Table::create(structure, {{QStringLiteral("FIELD_NAME"), 'C', 10, 0},
                              {QStringLiteral("FIELD_TYPE"), 'C', 1, 0},
                              {QStringLiteral("FIELD_LEN"), 'N', 3, 0},
                              {QStringLiteral("FIELD_DEC"), 'N', 3, 0}});
    {
        Table s;
        s.open(structure);
        const std::tuple<const char*, const char*, int, int> rows[] = {
            {"NAME", "C", 12, 0}, {"MES", "N", 2, 0}, {"extra", "d", 8, 0}};
        // Lower-case names and types are accepted: "extra" with type "d" becomes EXTRA of type 'D'
        // in the table made from these rows.
        for (const auto& [n, ty, len, dec] : rows) {
            s.append();
            s.setString(u"FIELD_NAME", QString::fromLatin1(n));
            s.setString(u"FIELD_TYPE", QString::fromLatin1(ty));
            s.setInteger(u"FIELD_LEN", len);
            s.setInteger(u"FIELD_DEC", dec);
            s.post();
        }
    }
    const QString made = dir.filePath(QStringLiteral("MADE.DBF"));
    Table::createFrom(made, structure);
    Table m;
    m.open(made);
    ASSERT_EQ(m.fieldCount(), 3);
    EXPECT_EQ(m.fieldInfo(2).name, QStringLiteral("EXTRA"));
    EXPECT_EQ(m.fieldInfo(2).type, 'D');

    Table::create(path, fields());
    {
        Table src;
        src.open(path);
        fill(src, {{"A", 1}, {"B", 7}, {"C", 9}, {"D", 8}});
        // D meets the condition used below with MES 8, but it is deleted, so only B and C are
        // copied.
        src.goTo(4);
        src.deleteRecord();
    }
    m.createIndex(ntx("m.ntx"), QStringLiteral("NAME"));
    m.setOrder(1);
    // Fields are matched by name: MES is third in the source and second here, and EXTRA has no
    // counterpart.
    EXPECT_EQ(m.appendFrom(path, QStringLiteral("MES > 6")), 2);
    EXPECT_EQ(names(m), QStringList({"B", "C"}));
    m.seek(QStringLiteral("C"));
    EXPECT_EQ(m.asInteger(u"MES"), 9);

    // An ordinary table has no FIELD_NAME and the rest, so it cannot serve as a structure.
    EXPECT_THROW(Table::createFrom(dir.filePath(QStringLiteral("X.DBF")), path), XbaseError);

    // A field whose type changed keeps its value through its text.
    const QString changed = dir.filePath(QStringLiteral("CHANGED.DBF"));
    // The fields are swapped and MES is text now. The live rows A, B and C are copied, so record 2
    // is B with its 7.
    Table::create(changed,
                  {{QStringLiteral("MES"), 'C', 3, 0}, {QStringLiteral("NAME"), 'C', 2, 0}});
    Table c;
    c.open(changed);
    EXPECT_EQ(c.appendFrom(path), 3);
    c.goTo(2);
    EXPECT_EQ(c.asString(u"MES"), QStringLiteral("7"));
    EXPECT_EQ(c.asString(u"NAME"), QStringLiteral("B"));
}

TEST_F(TableTest, IndexThatDoesNotMatchItsTableIsRebuilt) {
    Table::create(path, fields());
    {
        Table t;
        t.open(path);
        fill(t, {{"B", 1}, {"A", 1}});
        t.createIndex(ntx("n.ntx"), QStringLiteral("NAME"));
        t.closeIndexes();
        // The index file still knows two rows while the table has three; attaching has to notice
        // this, or C would be missing from the walk.
        fill(t, {{"C", 1}});  // written without its index
    }
    Table t;
    t.open(path);
    t.attachIndex(ntx("n.ntx"));
    t.setOrder(1);
    EXPECT_EQ(names(t), QStringList({"A", "B", "C"}));
    t.close();

    // The table made again with a wider NAME: the old index's keys are too short.
    const QString wider = dir.filePath(QStringLiteral("W.DBF"));
    Table::create(wider, {{QStringLiteral("NAME"), 'C', 30, 0}});
    Table w;
    w.open(wider);
    w.appendFrom(path);
    w.attachIndex(ntx("n.ntx"));
    // Read from the file itself, so the index on disk was rebuilt for keys of 30 bytes and not
    // just adapted in memory.
    EXPECT_EQ(NtxIndex(ntx("n.ntx"), false).header().keyLength, 30);
}

// An entry found past the table's end while moving (the table shrank under an attached
// index) makes the index be rebuilt, and the move goes on over the rows there are.
TEST_F(TableTest, EntryPastTheEndRebuildsTheIndexWhileMoving) {
    Table::create(path, fields());
    Table t;
    t.open(path);
    fill(t, {{"E", 1}, {"D", 1}, {"C", 1}, {"B", 1}, {"A", 1}});
    t.createIndex(ntx("n.ntx"), QStringLiteral("NAME"));
    t.setOrder(1);
    // Cuts the count behind the cursor's back: records 4 (B) and 5 (A) still have index entries
    // but are past the end. The seek for A meets such an entry and must fail.
    DbfFile(path, true).writeCount(3);
    EXPECT_FALSE(t.seek(QStringLiteral("A")));
    EXPECT_EQ(names(t), QStringList({"C", "D", "E"}));
    EXPECT_TRUE(t.seek(QStringLiteral("C")));
    // Another open's change shows after skip(0).
    Table other;
    other.open(path);
    // This cursor has no index attached, so only the record changes and the entry keeps the key
    // "C".
    other.goTo(3);
    other.edit();
    other.setString(u"NAME", QStringLiteral("CC"));
    other.post();
    EXPECT_EQ(t.asString(u"NAME"), QStringLiteral("C"));
    // The cursor serves the copy of the row it has read; a step of zero reads it again without
    // moving.
    t.skip(0);
    EXPECT_EQ(t.asString(u"NAME"), QStringLiteral("CC"));
}

TEST_F(TableTest, FaultyExpressionsAndMissingFilesAreErrors) {
    Table::create(path, fields());
    Table t;
    // A failed open leaves the cursor closed but usable, as the next open shows.
    EXPECT_THROW(t.open(dir.filePath(QStringLiteral("NONE.DBF"))), XbaseError);
    t.open(path);
    EXPECT_THROW(t.createIndex(ntx("bad.ntx"), QStringLiteral("NOSUCH+")), XbaseError);
    EXPECT_THROW(t.setFilter(QStringLiteral("MES >")), XbaseError);
    EXPECT_THROW(t.seek(QStringLiteral("A")), XbaseError);  // no order
    EXPECT_THROW(t.attachIndex(ntx("none.ntx")), XbaseError);
    // Neither the faulty key expression nor the absent file may leave an index attached.
    EXPECT_EQ(t.indexCount(), 0);
}

}  // namespace
}  // namespace melta::xbase
