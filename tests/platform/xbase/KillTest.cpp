// A child appending rows is killed at random moments: afterwards the table opens, every row
// the child reported posted is there, and the index agrees with the table.

#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

namespace melta::xbase {
namespace {

// One report from child to parent, sent through the pipe as raw bytes. That works because both
// ends are the same program after fork(). Its eight bytes are far below the size up to which POSIX
// keeps a pipe write whole, so a kill cannot leave half a report.
struct Posted {
    std::uint32_t recNo;
    std::uint32_t serial;
};

// A table of NAME and N with an index on NAME.
void createNamedTable(const QString& table, const QString& index) {
    Table::create(table, {{QStringLiteral("NAME"), 'C', 12, 0}, {QStringLiteral("N"), 'N', 4, 0}});
    Table t;
    t.open(table);
    t.createIndex(index, QStringLiteral("NAME"));
}

// Does not return: the loop has no exit and both failures end in _exit(), so the child cannot fall
// back into the test runner's code or flush buffers copied from the parent. Status 2 means an
// exception, 3 a failed report.
[[noreturn]] void appendForever(const QString& table, const QString& index, int out,
                                std::uint32_t firstSerial) {
    try {
        Table t;
        t.open(table);
        t.attachIndex(index);
        t.setOrder(1);
        for (std::uint32_t serial = firstSerial;; ++serial) {
            t.append();
            // Eight padded digits make text order the same as serial order: 42 gives R00000042,
            // which sorts before R00000100.
            t.setString(u"NAME", QStringLiteral("R%1").arg(serial, 8, 10, QChar(u'0')));
            // N is four characters wide without decimals, so the remainder keeps the value at
            // three digits or fewer.
            t.setInteger(u"N", static_cast<int>(serial % 1000));
            t.post();
            // Sent after post() has returned, so a report stands for a finished post. A kill
            // between the two leaves a row the parent knows nothing of, which the checks allow.
            const Posted p{t.recNo(), serial};
            if (::write(out, &p, sizeof p) != sizeof p) {
                ::_exit(3);
            }
        }
    } catch (...) {
        ::_exit(2);
    }
}

TEST(KillTest, PostedRowsSurviveAKilledWriter) {
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("K.DBF"));
    const QString index = dir.filePath(QStringLiteral("k.ntx"));
    createNamedTable(table, index);
    std::mt19937 random(12345);
    // Kept across rounds, so a row is checked again after later kills too, not just after the one
    // that followed it.
    std::map<std::uint32_t, std::uint32_t> posted;  // recNo -> serial
    std::uint32_t serial = 1;
    const auto started = std::chrono::steady_clock::now();
    int kills = 0;
    while (kills < 40 && std::chrono::steady_clock::now() - started < std::chrono::seconds(8)) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            appendForever(table, index, fds[1], serial);
        }
        ::close(fds[1]);
        // The pause runs from 2 ms to just under 22 ms, so kills can fall while the child is still
        // opening files as well as between or inside posts.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // An exit status here means appendForever() gave up with 2 or 3 before the signal came.
        // waitpid() has also made sure that the writer is gone before the table is opened again.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        ++kills;
        Posted p{};
        // With the child dead and the parent's own write end closed, read() returns 0 once the
        // pipe is drained, so the loop ends instead of blocking. Had the pipe filled up earlier,
        // the child would just have waited in write() for its kill.
        while (::read(fds[0], &p, sizeof p) == sizeof p) {
            posted[p.recNo] = p.serial;
            serial = std::max(serial, p.serial + 1);
        }
        ::close(fds[0]);
        // If the last report was serial 57, the dead child may have stored 58 without reporting
        // it. The next child starts at 100058, so no name occurs twice and the strict comparison
        // below holds.
        serial += 100000;  // rows written but not reported get serials of their own

        Table t;
        t.open(table);
        t.attachIndex(index);
        for (const auto& [recNo, s] : posted) {
            t.goTo(recNo);
            ASSERT_FALSE(t.eof()) << "row " << recNo << " lost after kill " << kills;
            ASSERT_EQ(t.asString(u"NAME"), QStringLiteral("R%1").arg(s, 8, 10, QChar(u'0')));
        }
        t.setOrder(1);
        // The null string sorts before any name, so the first row passes; a repeated or blank name
        // in the index fails the strict comparison.
        std::uint32_t walked = 0;
        QString last;
        for (t.first(); !t.eof(); t.skip()) {
            ++walked;
            ASSERT_LT(last, t.asString(u"NAME"));
            last = t.asString(u"NAME");
        }
        // recordCount() also covers rows that were not reported, so a row without its index entry
        // shows up here.
        ASSERT_EQ(walked, t.recordCount()) << "after kill " << kills;
        for (const auto& [recNo, s] : posted) {
            ASSERT_TRUE(t.seek(QStringLiteral("R%1").arg(s, 8, 10, QChar(u'0'))));
            ASSERT_EQ(t.recNo(), recNo);
        }
    }
    // On a slow machine the time limit could end the loop early; these two floors keep the test
    // from passing with next to nothing checked.
    EXPECT_GE(kills, 10);
    EXPECT_GT(posted.size(), 10u);
}

// A reader in another process scans in record order (taking no lock) and over the index
// while a child appends: every scan sees whole rows 1..n in the order they were posted,
// the index walk sees them sorted, each seek finds its row, and at the end all are there.
TEST(ProcessReads, ScansAndSeeksSeeRowsAnotherProcessAppends) {
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("R.DBF"));
    const QString index = dir.filePath(QStringLiteral("r.ntx"));
    createNamedTable(table, index);
    constexpr std::uint32_t kRows = 3000;
    // 7919 shares no factor with 100000, so the names of rows 1 to 3000 are distinct, as the
    // strict walk and the seeks need. Row 1 gets R00007919 and row 13 gets R00002947, which sorts
    // before it.
    auto name = [](std::uint32_t n) {
        // Not in record order, so that the index walk differs from the plain one.
        return QStringLiteral("R%1").arg((n * 7919) % 100000, 8, 10, QChar(u'0'));
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            Table t;
            t.open(table);
            t.attachIndex(index);
            t.setOrder(1);
            for (std::uint32_t n = 1; n <= kRows; ++n) {
                t.append();
                t.setString(u"NAME", name(n));
                t.setInteger(u"N", static_cast<int>(n % 1000));
                t.post();
            }
            ::_exit(0);
        } catch (...) {
            ::_exit(2);
        }
    }
    Table plain;
    plain.open(table, OpenMode::ReadOnly);
    Table indexed;
    indexed.open(table, OpenMode::ReadOnly);
    indexed.attachIndex(index);
    indexed.setOrder(1);
    std::uint32_t seenBefore = 0;
    int status = 0;
    bool done = false;
    while (!done) {
        // Asked before the scans, so the round that learns of the child's exit still scans once
        // more, after the last post. The final count could otherwise fall short of kRows.
        done = ::waitpid(child, &status, WNOHANG) == child;
        std::uint32_t n = 0;
        for (plain.first(); !plain.eof(); plain.skip()) {
            ++n;
            ASSERT_EQ(plain.recNo(), n);
            ASSERT_EQ(plain.asString(u"NAME"), name(n)) << "row " << n;
        }
        ASSERT_GE(n, seenBefore);
        seenBefore = n;
        QString last;
        std::uint32_t walked = 0;
        for (indexed.first(); !indexed.eof(); indexed.skip()) {
            ++walked;
            ASSERT_LT(last, indexed.asString(u"NAME"));
            last = indexed.asString(u"NAME");
        }
        // The index is walked after the plain scan and the child may post in between: 120 rows
        // scanned and 123 walked is correct, fewer than 120 is not.
        ASSERT_GE(walked, n);
        // Row n is the newest one the plain scan saw, so its index entry must be reachable
        // already. Before the first post there is no row to look for.
        if (n > 0) {
            ASSERT_TRUE(indexed.seek(name(n)));
            ASSERT_EQ(indexed.recNo(), n);
        }
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(seenBefore, kRows);
}

// The locks hold between processes as between opens of one process.
TEST(ProcessLocks, AnotherProcessIsRefusedWhileATableIsOpen) {
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("L.DBF"));
    Table::create(table, {{QStringLiteral("NAME"), 'C', 12, 0}});
    // Tries the open in a forked process and gets the answer through its exit status: 0 when the
    // table opened, 1 when it was refused. The child leaves at once, so its own hold on the table
    // ends with it.
    auto childOpens = [&](OpenMode mode) {
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                Table t;
                t.open(table, mode);
                ::_exit(0);
            } catch (const XbaseError&) {
                ::_exit(1);
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    {
        Table shared;
        shared.open(table, OpenMode::Shared);
        EXPECT_FALSE(childOpens(OpenMode::Exclusive));
        EXPECT_TRUE(childOpens(OpenMode::Shared));
    }
    {
        Table exclusive;
        exclusive.open(table, OpenMode::Exclusive);
        EXPECT_FALSE(childOpens(OpenMode::ReadOnly));
    }
    // Both handles above are gone by now. That this open succeeds shows their locks went with
    // them, and that the refusals came from the locks and not from a child unable to open
    // anything.
    EXPECT_TRUE(childOpens(OpenMode::Exclusive));
}

}  // namespace
}  // namespace melta::xbase
