// Reading the indexes another engine wrote: every walk and seek as that engine recorded it.

#include "PeerFiles.h"

#include "platform/xbase/DbfFile.h"
#include "platform/xbase/NtxIndex.h"
#include "platform/xbase/NtxKey.h"

#include <gtest/gtest.h>

namespace melta::xbase {
namespace {

using testing::peerFile;
using testing::readWalk;

// Each name stands for a pair of files, .ntx and .walk, and becomes a test of its own below.
const char* const kIndexes[] = {"fio", "dox", "uni", "staj", "otf", "forc", "desc", "num", "sub"};

class PeerIndex : public ::testing::TestWithParam<const char*> {};

TEST_P(PeerIndex, WalksBothWaysAsThePeerDid) {
    const QString name = QString::fromLatin1(GetParam());
    const testing::Walk walk = readWalk(name + QStringLiteral(".walk"));
    NtxIndex index(peerFile(name + QStringLiteral(".ntx")), false);
    EXPECT_EQ(index.header().keyExpression, walk.keyExpression);
    EXPECT_EQ(index.header().forExpression, walk.forExpression);
    EXPECT_EQ(index.header().unique, walk.unique);
    EXPECT_EQ(index.header().descending, walk.descending);

    const int length = index.header().keyLength;
    std::vector<std::uint32_t> forward;
    NtxIndex::Cursor c;
    for (bool more = index.first(c); more; more = index.next(c)) {
        // at() throws if the index yields more entries than were recorded; the size check after
        // the loop catches too few.
        const testing::WalkLine& line = walk.lines.at(forward.size());
        QByteArray expected = line.key.left(length);
        // This walk was recorded as number text, while the index stores the zero padded form. The
        // text 12.34 in a key of eight becomes 00012.34.
        if (name == u"num") {
            expected = numericKey(line.key.trimmed().toDouble(), length, 2);
        }
        ASSERT_EQ(c.key(), expected) << "entry " << forward.size();
        forward.push_back(c.recNo());
    }
    ASSERT_EQ(forward.size(), walk.lines.size());
    for (std::size_t i = 0; i < forward.size(); ++i) {
        ASSERT_EQ(forward[i], walk.lines[i].recNo) << "entry " << i;
    }
    std::vector<std::uint32_t> backward;
    for (bool more = index.last(c); more; more = index.prev(c)) {
        backward.push_back(c.recNo());
    }
    // Turned round, the backward walk must match the forward one row for row, equal keys included.
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
    const NtxIndex::Census census = index.census();
    EXPECT_EQ(census.keys, walk.lines.size());
}

INSTANTIATE_TEST_SUITE_P(Peer, PeerIndex, ::testing::ValuesIn(kIndexes));

TEST(PeerIndex, SeeksReachTheRowsThePeerReached) {
    NtxIndex index(peerFile(u"fio.ntx"_qs), false);
    DbfFile table(peerFile(u"PEOPLE.dbf"_qs), false);
    QByteArray record;
    for (const testing::SeekLine& s : testing::readSeeks(u"fio.seek"_qs)) {
        NtxIndex::Cursor c;
        bool more = index.seek(c, s.value);
        while (more) {
            table.readRecord(c.recNo(), record);
            // A record's first byte is '*' when the row is deleted. Its entry is still in the
            // index, so the search steps on to the next live row.
            if (record[0] != '*') {
                break;
            }
            more = index.next(c);
        }
        // Compared after the stepping, since the live row reached may already have another key.
        const bool found = more && index.comparePrefix(c.key(), s.value) == 0;
        std::uint32_t reached = more ? c.recNo() : 0;
        // A soft seek that misses keeps the row it stopped at. A plain one that misses counts as
        // the end of the file, recorded as 0.
        if (!found && !s.soft) {
            reached = 0;
        }
        EXPECT_EQ(found, s.found) << s.value.toHex().constData();
        EXPECT_EQ(reached, s.recNo) << s.value.toHex().constData() << (s.soft ? " soft" : "");
    }
}

}  // namespace
}  // namespace melta::xbase
