// The NTX order layer on its own: builds, inserts and removes checked against a plain model.

#include "platform/xbase/Collation.h"
#include "platform/xbase/NtxIndex.h"
#include "platform/xbase/NtxKey.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace melta::xbase {
namespace {

using Entries = std::vector<NtxIndex::Entry>;

// Zero padding makes byte order follow number order, and spaces fill the rest: key(42, 8) is
// "000042" and two spaces. A length below six would cut digits off.
QByteArray key(int n, int length) {
    QByteArray k = QByteArray::number(n).rightJustified(6, '0');
    k.resize(length, ' ');
    return k;
}

// Collects the entries in index order. A backward walk is reversed at the end, so both directions
// can be compared with the same model.
std::vector<std::pair<QByteArray, std::uint32_t>> walk(NtxIndex& index, bool backward = false) {
    std::vector<std::pair<QByteArray, std::uint32_t>> out;
    NtxIndex::Cursor c;
    for (bool more = backward ? index.last(c) : index.first(c); more;
         more = backward ? index.prev(c) : index.next(c)) {
        out.emplace_back(c.key(), c.recNo());
    }
    if (backward) {
        std::reverse(out.begin(), out.end());
    }
    return out;
}

// The keys are handed to the index ready made, so the expression just has to be there: an index
// with an empty one is refused, as the damaged files test expects.
NtxIndex::Header header(int length, bool unique = false, bool descending = false) {
    NtxIndex::Header h;
    h.keyExpression = QStringLiteral("KEY");
    h.keyLength = length;
    h.unique = unique;
    h.descending = descending;
    return h;
}

// The key length sets how many keys fit on a page, so long keys give more pages for the same
// number of rows. The name becomes part of the test's name and must hold only characters allowed
// there.
struct Shape {
    const char* name;
    int keyLength;
    int rows;
    bool descending;
};

class NtxChanges : public ::testing::TestWithParam<Shape> {};

// Random inserts and removes, with many equal keys, keep the order of a sorted model where a
// new entry goes after the equal keys already there; the tree stays sound all along.
TEST_P(NtxChanges, FollowTheModel) {
    const Shape shape = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ntx"));
    std::mt19937 random(7);
    std::vector<std::pair<QByteArray, std::uint32_t>> model;
    Entries entries;
    for (int i = 1; i <= shape.rows; ++i) {
        // With 50 possible keys, 700 rows give about 14 rows to a key, so runs of equal keys are
        // common.
        const QByteArray k = key(static_cast<int>(random() % 50), shape.keyLength);
        entries.push_back({k, static_cast<std::uint32_t>(i)});
        model.emplace_back(k, i);
    }
    // Equal keys come before each other in neither direction, which the sort and the search below
    // rely on.
    auto before = [&](const QByteArray& a, const QByteArray& b) {
        return shape.descending ? b < a : a < b;
    };
    // A stable sort leaves equal keys in the order of their record numbers. build() gets the
    // entries unsorted and must arrive at the same order.
    std::stable_sort(model.begin(), model.end(),
                     [&](const auto& a, const auto& b) { return before(a.first, b.first); });
    NtxIndex::build(path, header(shape.keyLength, false, shape.descending), entries);
    NtxIndex index(path, true);
    ASSERT_EQ(walk(index), model);

    // Record numbers are not used twice, so key and number together name a single entry for
    // remove().
    std::uint32_t nextRec = shape.rows + 1;
    for (int round = 0; round < 6; ++round) {
        for (int step = 0; step < 300; ++step) {
            // An empty model falls through to the insert, so the remainder below is not taken by
            // zero.
            if (random() % 2 == 0 && !model.empty()) {
                const std::size_t at = random() % model.size();
                ASSERT_TRUE(index.remove(model[at].first, model[at].second));
                model.erase(model.begin() + static_cast<long>(at));
            } else {
                const QByteArray k = key(static_cast<int>(random() % 50), shape.keyLength);
                ASSERT_TRUE(index.insert(k, nextRec));
                // Finds the place behind the last equal key. With keys 5, 5, 7 a new 5 goes to
                // position 2, just before the 7.
                auto pos = std::upper_bound(
                    model.begin(), model.end(), k,
                    [&](const QByteArray& v, const auto& e) { return before(v, e.first); });
                model.insert(pos, {k, nextRec});
                ++nextRec;
            }
        }
        ASSERT_EQ(walk(index), model) << "round " << round;
        ASSERT_EQ(walk(index, true), model) << "round " << round;
        ASSERT_EQ(index.census().keys, model.size());
    }
    // Emptied and filled again.
    for (const auto& e : model) {
        // The model is left as it is while the index is emptied from its first entry to its last.
        ASSERT_TRUE(index.remove(e.first, e.second));
    }
    NtxIndex::Cursor c;
    // An emptied index has no first entry, and removing what is not there answers false instead of
    // throwing. The insert that follows shows the file can still grow from this state.
    EXPECT_FALSE(index.first(c));
    EXPECT_FALSE(index.remove(key(1, shape.keyLength), 1));
    ASSERT_TRUE(index.insert(key(3, shape.keyLength), 9));
    EXPECT_TRUE(index.first(c));
    EXPECT_EQ(c.recNo(), 9u);
}

// The "empty" shape builds a file without entries, so its whole tree comes from insert().
INSTANTIATE_TEST_SUITE_P(Shapes, NtxChanges,
                         ::testing::Values(Shape{"short", 6, 400, false},
                                           Shape{"long", 120, 700, false},
                                           Shape{"descending", 40, 500, true},
                                           Shape{"empty", 10, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NtxIndex, UniqueKeepsTheFirstRowOfAKey) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.ntx"));
    NtxIndex::build(path, header(4, true), {{"BBBB", 1}, {"AAAA", 2}, {"BBBB", 3}, {"AAAA", 4}});
    NtxIndex index(path, true);
    using W = std::vector<std::pair<QByteArray, std::uint32_t>>;
    EXPECT_EQ(walk(index), (W{{"AAAA", 2}, {"BBBB", 1}}));
    // A refused insert leaves the index as it was: the walk below still shows row 2 for AAAA and
    // no row 5.
    EXPECT_FALSE(index.insert("AAAA", 5));
    EXPECT_TRUE(index.insert("CCCC", 6));
    EXPECT_EQ(walk(index), (W{{"AAAA", 2}, {"BBBB", 1}, {"CCCC", 6}}));
}

TEST(NtxIndex, SeekFindsPrefixesAndStopsAtTheEnds) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.ntx"));
    Entries entries;
    for (int i = 1; i <= 1000; ++i) {
        // Row i holds the even number 2i, which leaves gaps between keys for the seeks that miss.
        entries.push_back({key(i * 2, 8), static_cast<std::uint32_t>(i)});
    }
    NtxIndex::build(path, header(8), entries);
    NtxIndex index(path, false);
    NtxIndex::Cursor c;
    struct Case {
        QByteArray prefix;
        bool positioned;
        std::uint32_t recNo;
    };
    // A seek stops at the first key not below the prefix. "000003" is absent and lands on 000004,
    // row 2; "0010" lands on 001000, row 500. "002001" and "1" lie past the last key and give no
    // position. "000002  x" is longer than the eight byte key, and its ninth byte does not count.
    const Case cases[] = {
        {"", true, 1},          {"000002", true, 1},  {"000003", true, 2},    {"0010", true, 500},
        {"002000", true, 1000}, {"002001", false, 0}, {"000002  x", true, 1}, {"1", false, 0},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(index.seek(c, k.prefix), k.positioned) << k.prefix.constData();
        if (k.positioned) {
            EXPECT_EQ(c.recNo(), k.recNo) << k.prefix.constData();
        }
    }
    // find() wants key and row together, and leaves the cursor where next() can go on: from 1000
    // in row 500 to 1002 in row 501.
    ASSERT_TRUE(index.find(c, key(1000, 8), 500));
    ASSERT_TRUE(index.next(c));
    EXPECT_EQ(c.recNo(), 501u);
}

TEST(NtxIndex, CursorFindsItsPlaceAfterAnotherOpenChangedTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.ntx"));
    Entries entries;
    for (int i = 1; i <= 500; ++i) {
        entries.push_back({key(i, 8), static_cast<std::uint32_t>(i)});
    }
    NtxIndex::build(path, header(8), entries);
    NtxIndex reader(path, false);
    NtxIndex writer(path, true);
    NtxIndex::Cursor c;
    ASSERT_TRUE(reader.seek(c, key(250, 8)));
    // Removes 250 of the 500 entries through the other open while the reader's cursor rests on key
    // 250, so a place in the pages noted before this may no longer hold.
    for (int i = 1; i <= 500; i += 2) {
        ASSERT_TRUE(writer.remove(key(i, 8), i));
    }
    // The new entry has the key the cursor stands on and goes behind its equal, so it must be the
    // reader's next one.
    ASSERT_TRUE(writer.insert(key(250, 8) + "", 9999));
    ASSERT_TRUE(reader.next(c));
    EXPECT_EQ(c.recNo(), 9999u);
    ASSERT_TRUE(reader.next(c));
    EXPECT_EQ(c.recNo(), 252u);
    // Its own entry gone: the cursor goes on from where it was.
    ASSERT_TRUE(writer.remove(key(252, 8), 252));
    // The odd key 253 went in the loop above, so 254 follows the removed 252.
    ASSERT_TRUE(reader.next(c));
    EXPECT_EQ(c.recNo(), 254u);
}

}  // namespace
}  // namespace melta::xbase

namespace melta::xbase {
namespace {

// Damaged index files built here from a sound one: each refused with the file's name, at
// open or when the damaged page is read, and never followed into a loop.
TEST(NtxIndex, RefusesDamagedFilesByName) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.ntx"));
    std::vector<NtxIndex::Entry> entries;
    // The keys alone take 300 * 40 = 12000 bytes, far more than one 1024 byte page, so the root
    // has children. The last two cases below need a child link to damage.
    for (int i = 1; i <= 300; ++i) {
        entries.push_back(
            {QByteArray::number(i).rightJustified(40, '0'), static_cast<std::uint32_t>(i)});
    }
    NtxIndex::build(good, header(40), entries);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The root page's offset is stored low byte first. Without the casts a byte of 0x80 or more
    // could be sign-extended and set the higher bits. The bytes 00 04 00 give 1024.
    const auto root = static_cast<int>(static_cast<std::uint8_t>(bytes[4]) |
                                       (static_cast<std::uint8_t>(bytes[5]) << 8) |
                                       (static_cast<std::uint8_t>(bytes[6]) << 16));
    // Overwrites as many bytes as it puts in, so the file keeps its length and the other offsets
    // stay valid. The sound bytes are not changed, as the edit is made on a copy.
    auto patched = [&](int at, const QByteArray& with) {
        QByteArray b = bytes;
        b.replace(at, with.size(), with);
        return b;
    };
    // A page begins with a two byte count and then two bytes of offset for each of maxKeys + 1
    // items. If 20 keys fitted, the first item would begin at 2 + 2 * 21 = 44.
    const int kItems = 2 + 2 * (NtxIndex::maxKeys(40) + 1);  // item 0 of a page
    // The root's own offset as it stands in the header; written over the root's first child link,
    // it makes the page its own child. No bytes are copied here, so the sound file's bytes must
    // outlive it.
    const QByteArray rootAsChild = QByteArray::fromRawData(bytes.constData() + 4, 4);
    // The last member is a piece of the expected message, so a file refused for some other reason
    // than its own damage fails the test.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // Numbers are low byte first: 00 00 10 00 is offset 1048576, far past the end of this small
    // file, and f0 03 is 1008, too near the end of a 1024 byte page for a 40 byte key. Lengths are
    // given explicitly because the values contain zero bytes, at which a plain string would end.
    const Case cases[] = {
        {"short header", bytes.left(100), "заголовка"},
        {"signature", patched(0, QByteArray("\x09\x00", 2)), "подпись"},
        {"key length", patched(14, QByteArray("\x00\x02", 2)), "длина ключа"},
        {"keys per page", patched(18, QByteArray("\x40\x00", 2)), "не помещаются"},
        {"no expression", patched(22, QByteArray(1, '\0')), "выражения"},
        {"root outside", patched(4, QByteArray("\x00\x00\x10\x00", 4)), "вне файла"},
        {"root count", patched(root, QByteArray("\xff\x00", 2)), "больше допустимого"},
        {"item offset", patched(root + 2, QByteArray("\xf0\x03", 2)), "выходит за страницу"},
        {"child outside", patched(root + kItems, QByteArray("\x00\x00\x10\x00", 4)), "вне файла"},
        {"cycle", patched(root + kItems, rootAsChild), "ссылается"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".ntx"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        // Closing writes out what is still buffered; the index below opens the file by its path
        // and would otherwise find it incomplete.
        out.close();
        try {
            NtxIndex index(path, false);
            NtxIndex::Cursor cursor;
            // Damage in the header can show at open, but a bad page shows when it is read, so the
            // whole index is walked and counted inside the same try block.
            for (bool more = index.first(cursor); more; more = index.next(cursor)) {
            }
            index.census();
            if (*c.says != '\0') {
                ADD_FAILURE() << c.name << " was accepted";
            }
        } catch (const XbaseError& e) {
            EXPECT_TRUE(e.message().contains(path)) << c.name << ": " << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says)))
                << c.name << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace melta::xbase

namespace melta::xbase {
namespace {

// Numeric keys sort as their numbers do, negatives first, and round as fields are written.
TEST(NtxKey, NumbersSortAsTheirKeys) {
    // Must stay in ascending order, as neighbours are compared pair by pair; the pair -0.01 and 0
    // covers the change of sign.
    const double ascending[] = {-99999.99, -1000, -12.5, -12.34, -0.01,
                                0,         0.01,  5,     12.34,  99999.99};
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const QByteArray a = numericKey(ascending[i], 10, 2);
        const QByteArray b = numericKey(ascending[i + 1], 10, 2);
        EXPECT_LT(collateCompare(a, b), 0) << ascending[i] << " " << ascending[i + 1];
    }
    EXPECT_EQ(numericKey(12.34, 14, 2), QByteArray("00000000012.34"));
    // Half a hundredth rounds up, and zeros fill the key to its width of six.
    EXPECT_EQ(numericKey(0.005, 6, 2), QByteArray("000.01"));
    // What rounds to zero loses its sign, so it gets the same key as zero itself.
    EXPECT_EQ(numericKey(-0.001, 6, 2), QByteArray("000.00"));
    // A number too wide for its key becomes all nines, the largest value of that width, so 123456
    // in four places gives 9999.
    EXPECT_EQ(numericKey(123456, 4, 0), QByteArray("9999"));
}

}  // namespace
}  // namespace melta::xbase
