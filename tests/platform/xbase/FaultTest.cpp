// The engine under injected I/O faults: a change cut short at any of its writes loses no key
// of the rows posted before it, leaves no key of an old value, and an index that disagrees
// with its table is rebuilt when it is attached.

#include "platform/text/CodePage.h"
#include "platform/xbase/FileIo.h"
#include "platform/xbase/NtxIndex.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace melta::xbase {
namespace {

namespace fault = io::fault;

// Disarms the seam whatever the test does.
struct Disarm {
    ~Disarm() { fault::disarm(); }
};

QByteArray key(int n) {
    QByteArray k = QByteArray::number(n * 7 % 1000).rightJustified(4, '0');
    k.resize(60, ' ');
    return k;
}

NtxIndex::Header wideHeader() {
    NtxIndex::Header h;
    h.keyExpression = QStringLiteral("KEY");
    h.keyLength = 60;  // few keys a page: splits reach the root early
    return h;
}

// Inserts (or removes) cut at each of their writes, as by a killed process (nothing written
// after the fault): reopened, the index still finds every key that was in it before.
TEST(FaultTest, IndexChangeCutAtEachWriteKeepsEveryEarlierKey) {
    Disarm disarm;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ntx"));
    const QString copy = dir.filePath(QStringLiteral("c.ntx"));
    std::vector<NtxIndex::Entry> entries;
    for (int i = 1; i <= 120; ++i)
        entries.push_back({key(i), std::uint32_t(i)});
    NtxIndex::build(path, wideHeader(), entries);
    for (const bool removing : {false, true}) {
        int cuts = 0;
        for (int nth = 1; nth <= 12; ++nth) {
            for (int change = 0; change < 40; ++change) {
                QFile::remove(copy);
                ASSERT_TRUE(QFile::copy(path, copy));
                {
                    NtxIndex index(copy, true);
                    for (int i = 0; i < change; ++i)
                        removing ? index.remove(key(i + 1), i + 1)
                                 : index.insert(key(500 + i), 500 + i);
                    fault::arm(fault::Kind::Write, nth, EIO, true);
                    try {
                        removing ? index.remove(key(change + 1), change + 1)
                                 : index.insert(key(500 + change), 500 + change);
                    } catch (const XbaseError&) {
                        ++cuts;
                    }
                    fault::disarm();
                }
                NtxIndex reopened(copy, false);
                for (int i = removing ? change + 2 : 1; i <= 120; ++i) {
                    NtxIndex::Cursor c;
                    ASSERT_TRUE(reopened.find(c, key(i), i))
                        << "key of row " << i << " lost, write " << nth << " of change " << change;
                }
            }
        }
        EXPECT_GT(cuts, 40);
    }
}

class TableFaults : public ::testing::Test {
protected:
    void SetUp() override {
        table = dir.filePath(QStringLiteral("T.DBF"));
        index = dir.filePath(QStringLiteral("t.ntx"));
        Table::create(table,
                      {{QStringLiteral("NAME"), 'C', 60, 0}, {QStringLiteral("N"), 'N', 4, 0}});
        Table t;
        t.open(table);
        t.createIndex(index, QStringLiteral("NAME"));
        for (int i = 1; i <= 60; ++i) {
            t.append();
            t.setString(u"NAME", QString::fromLatin1(key(i)));
            t.setInteger(u"N", i);
            t.post();
        }
    }
    void TearDown() override { fault::disarm(); }

    // Every entry of the index is the key of its row and every row that belongs has one.
    void expectIndexAgrees(std::uint32_t rowsIn = 0) {
        Table t;
        t.open(table);
        t.attachIndex(index);
        t.setOrder(1);
        std::uint32_t seen = 0;
        for (t.first(); !t.eof(); t.skip()) {
            ++seen;
            EXPECT_TRUE(t.seek(t.asString(u"NAME")));
        }
        EXPECT_EQ(seen, rowsIn ? rowsIn : t.recordCount());
        NtxIndex raw(index, false);
        NtxIndex::Cursor c;
        for (bool more = raw.first(c); more; more = raw.next(c)) {
            t.goTo(c.recNo());
            EXPECT_EQ(t.asString(u"NAME"), text::fromOem(c.key()).trimmed())
                << "stale key of row " << c.recNo();
        }
    }

    QTemporaryDir dir;
    QString table;
    QString index;
};

// An edit of the key or an append that fails at any of its writes leaves no key of an old
// value and no row without its key, once the table is opened again.
TEST_F(TableFaults, FailedEditOrAppendLeavesNoStaleKey) {
    for (const bool appending : {false, true}) {
        for (int nth = 1; nth <= 8; ++nth) {
            Table t;
            t.open(table);
            t.attachIndex(index);
            t.setOrder(1);
            if (appending) {
                t.append();
                t.setString(u"NAME", QStringLiteral("НОВАЯ%1").arg(nth));
            } else {
                t.goTo(std::uint32_t(nth * 5));
                t.edit();
                t.setString(u"NAME", QStringLiteral("ПРАВКА%1").arg(nth));
            }
            fault::arm(fault::Kind::Write, nth, EIO);
            try {
                t.post();
            } catch (const XbaseError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("Ошибка записи"))) << nth;
                t.cancel();
            }
            fault::disarm();
            t.close();
            expectIndexAgrees();
        }
    }
}

// A full disk during an edit: the index that cannot be made again is removed, never kept
// with the old key; the next open builds it.
TEST_F(TableFaults, FullDiskDuringEditRemovesAnIndexItCannotMend) {
    Table t;
    t.open(table);
    t.attachIndex(index);
    t.goTo(7);
    t.edit();
    t.setString(u"NAME", QStringLiteral("ПРАВКА"));
    fault::arm(fault::Kind::Write, 2, ENOSPC, true);
    EXPECT_THROW(t.post(), XbaseError);
    fault::disarm();
    t.cancel();
    t.close();
    if (QFile::exists(index)) {
        expectIndexAgrees();
    } else {
        Table again;
        again.open(table);
        again.createIndex(index, QStringLiteral("NAME"));
        again.close();
        expectIndexAgrees();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
}

// An index whose entries disagree with the rows is found at attach and rebuilt: a key gone
// from a plain index (its count), and for FOR and unique indexes, whose count says nothing,
// a stale key or a lost one (their walk).
TEST_F(TableFaults, IndexThatDisagreesWithTheTableIsRebuiltAtAttach) {
    struct Case {
        const char* name;
        IndexOptions options;
        std::uint32_t rowsIn;
    };
    const Case cases[] = {
        {"plain", {}, 60},
        {"for", {QStringLiteral("N > 10"), false, false}, 50},
        {"unique", {{}, true, false}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Table t;
            t.open(table);
            t.createIndex(index, QStringLiteral("NAME"), c.options);
        }
        if (c.options.unique || !c.options.forCondition.isEmpty()) {
            // Row 20's entry is swapped for a key it does not have.
            NtxIndex raw(index, true);
            ASSERT_TRUE(raw.remove(key(20), 20));
            ASSERT_TRUE(raw.insert(key(999), 20));
        }
        expectIndexAgrees(c.rowsIn);
        {
            // Row 30's entry is simply gone.
            NtxIndex raw(index, true);
            ASSERT_TRUE(raw.remove(key(30), 30));
        }
        expectIndexAgrees(c.rowsIn);
    }
}

// A read that fails is an error with the file's name, never a row that is not there.
TEST_F(TableFaults, ReadErrorIsAnErrorNotAnEmptyRow) {
    Table t;
    t.open(table);
    fault::arm(fault::Kind::Read, 1, EIO);
    try {
        t.goTo(3);
        FAIL() << "the read error was not reported";
    } catch (const XbaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Ошибка чтения")))
            << e.message().toStdString();
    }
    fault::disarm();
    t.goTo(3);
    EXPECT_EQ(t.asInteger(u"N"), 3);
}

}  // namespace
}  // namespace melta::xbase
