// Indexes built by the cursor over the peer's table walk as the peer's own did, and the
// peer's indexes seek through the cursor as the peer recorded.

#include "PeerFiles.h"

#include "platform/text/CodePage.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace melta::xbase {
namespace {

using testing::peerFile;
using testing::readWalk;

// Checks the cursor against walks, seeks and index files recorded from the peer. Each name here
// runs both PeerOrder tests: one builds an index in a temporary directory from the recorded
// expressions and compares its walk, the other attaches the peer's index file and seeks the
// recorded keys. The PeerTable tests replay recorded seeks and read known counts and fields. The
// peer's table is opened read-only throughout.
const char* const kIndexes[] = {"fio", "dox", "uni", "staj", "otf", "forc", "desc", "num", "sub"};

// Returns record numbers, not keys, so the order among rows with equal keys is compared too.
std::vector<std::uint32_t> walkRows(Table& t) {
    std::vector<std::uint32_t> rows;
    for (t.first(); !t.eof(); t.skip()) {
        rows.push_back(t.recNo());
    }
    return rows;
}

class PeerOrder : public ::testing::TestWithParam<const char*> {};

TEST_P(PeerOrder, OwnIndexWalksInThePeersOrder) {
    const QString name = QString::fromLatin1(GetParam());
    const testing::Walk walk = readWalk(name + QStringLiteral(".walk"));
    QTemporaryDir dir;
    Table t;
    t.open(peerFile(QStringLiteral("PEOPLE.dbf")), OpenMode::ReadOnly);
    t.createIndex(dir.filePath(name + QStringLiteral(".ntx")), walk.keyExpression,
                  {walk.forExpression, walk.unique, walk.descending});
    t.setOrder(1);
    std::vector<std::uint32_t> all;
    std::vector<std::uint32_t> live;
    for (const testing::WalkLine& line : walk.lines) {
        all.push_back(line.recNo);
        // The recorded walk marks deleted rows, so one recording gives the expected result with
        // them shown and with them hidden.
        if (!line.deleted) {
            live.push_back(line.recNo);
        }
    }
    t.setDeletedHidden(false);
    EXPECT_EQ(walkRows(t), all);
    t.setDeletedHidden(true);
    EXPECT_EQ(walkRows(t), live);
    // Backwards too.
    std::vector<std::uint32_t> back;
    // Stepping back from the first row sets bof() but leaves the cursor on that row, so bof() has
    // to be tested before the row is taken, or the first would be counted twice.
    for (t.last(); !t.bof(); t.skip(-1)) {
        back.push_back(t.recNo());
    }
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, live);
}

INSTANTIATE_TEST_SUITE_P(Peer, PeerOrder, ::testing::ValuesIn(kIndexes));

// Every distinct key of each peer index, sought exactly through the peer's file, reaches the
// first live row of that key in the peer's walk.
TEST_P(PeerOrder, EveryKeyIsFoundInThePeersIndex) {
    const QString name = QString::fromLatin1(GetParam());
    const testing::Walk walk = readWalk(name + QStringLiteral(".walk"));
    Table t;
    t.open(peerFile(QStringLiteral("PEOPLE.dbf")), OpenMode::ReadOnly);
    t.attachIndex(peerFile(name + QStringLiteral(".ntx")));
    t.setOrder(1);
    // left() returns the whole key when it is shorter than 1000. For "sub", recorded keys that
    // share their first two bytes fall together into one entry.
    const int length = name == u"sub" ? 2 : 1000;  // that index keeps two bytes of its value
    std::map<QByteArray, std::uint32_t> firstLive;
    for (const testing::WalkLine& line : walk.lines) {
        if (!line.deleted) {
            // try_emplace keeps the first entry, which is the earliest live row in walk order.
            firstLive.try_emplace(line.key.left(length), line.recNo);
        }
    }
    int sought = 0;
    for (const auto& [key, recNo] : firstLive) {
        const Value value = name == u"num" ? Value::numeric(key.trimmed().toDouble())
                                           : Value::character(text::fromOem(key));
        ASSERT_TRUE(t.seek(value)) << name.toStdString() << " " << key.toHex().constData();
        ASSERT_EQ(t.recNo(), recNo) << name.toStdString() << " " << key.toHex().constData();
        ++sought;
    }
    // Without this an empty recording would pass with nothing sought.
    EXPECT_GT(sought, 1);
}

TEST(PeerTable, SeeksThroughThePeersIndexWithDeletedRowsHidden) {
    Table t;
    t.open(peerFile(QStringLiteral("PEOPLE.dbf")), OpenMode::ReadOnly);
    t.attachIndex(peerFile(QStringLiteral("fio.ntx")));
    t.setOrder(1);
    for (const testing::SeekLine& s : testing::readSeeks(QStringLiteral("fio.seek"))) {
        const QString value = text::fromOem(s.value);
        EXPECT_EQ(t.seek(value, s.soft), s.found) << s.value.toHex().constData();
        EXPECT_EQ(t.found(), s.found);
        // Record number 0 stands for eof in the comparison.
        EXPECT_EQ(t.eof() ? 0u : t.recNo(), s.recNo)
            << s.value.toHex().constData() << (s.soft ? " soft" : " exact");
    }
}

TEST(PeerTable, CountsAndFieldsOfThePeersTable) {
    Table t;
    t.open(peerFile(QStringLiteral("PEOPLE.dbf")), OpenMode::ReadOnly);
    EXPECT_EQ(t.recordCount(), 5000u);
    // 5000 / 97 is 51 in whole numbers, so 4949 rows are live.
    EXPECT_EQ(t.liveCount(), 5000u - 5000u / 97);
    t.goTo(1);
    EXPECT_EQ(t.asString(u"SURNAME"), QStringLiteral("ZUEV"));
    // Raw money counts ten-thousandths: 123400 is 12.34.
    EXPECT_EQ(t.asMoney(u"SUMMA"), Money::fromRaw(123400));
    EXPECT_EQ(t.asInteger(u"MES"), 6);
    EXPECT_EQ(t.asDate(u"D_BEGIN"), QDate(2004, 2, 2));
    t.goTo(11);
    EXPECT_FALSE(t.asDate(u"D_BEGIN").isValid());
    EXPECT_THROW(t.edit(), XbaseError);
}

}  // namespace
}  // namespace melta::xbase
