// The shared string table: distinct texts, counts, appends, and how it is cut into records.
#include "BiffRecords.h"

#include "viewer/biff/BiffStream.h"
#include "viewer/biff/TExcelNumber.h"
#include "viewer/biff/TExcelSST.h"

#include <gtest/gtest.h>

using namespace melta::biff;
using biff_test::u16;
using biff_test::u32;

namespace {

// The SST data joined with its CONTINUE records, and the records themselves.
struct Written {
    std::vector<biff_test::Record> records;
};

Written write(const TExcelSST& sst) {
    BiffStream s;
    sst.WriteSST(s);
    return Written{biff_test::records(s.Bytes())};
}

TEST(Sst, TextsAreStoredOnceAndEveryAdditionCounts) {
    TExcelSST sst;
    EXPECT_EQ(sst.AddPlain(QStringLiteral("Итого")), 0);
    EXPECT_EQ(sst.AddPlain(QStringLiteral("ИТОГО")), 1);
    EXPECT_EQ(sst.AddPlain(QStringLiteral("Итого")), 0);
    EXPECT_EQ(sst.AddPlain(QStringLiteral("Итого")), 0);
    EXPECT_EQ(sst.AddPlain(QString()), -1);
    EXPECT_EQ(sst.AddRich(QStringLiteral("Итого")), 0);
    EXPECT_EQ(sst.AddRich(QString()), -1);
    EXPECT_EQ(sst.PlainCount(), 2);
    EXPECT_EQ(sst.RichCount(), 1);
    EXPECT_EQ(sst.Additions(), 5);
    const auto recs = write(sst).records;
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].number, 252);
    EXPECT_EQ(u32(recs[0].data, 0), 5u);
    EXPECT_EQ(u32(recs[0].data, 4), 3u);
}

// An append gives the joined text a string of its own; the old string stays for the other
// cells that name it, and the addition of the joining cell moves to the joined string.
TEST(Sst, AppendsJoinWithABlankIntoANewString) {
    TExcelSST sst;
    sst.AddPlain(QStringLiteral("a"));
    sst.AddPlain(QStringLiteral("a"));
    EXPECT_EQ(sst.AppendPlain(0, QStringLiteral("b")), 1);
    EXPECT_EQ(sst.AppendPlain(5, QStringLiteral("c")), -1);
    EXPECT_EQ(sst.PlainText(0), QStringLiteral("a"));
    EXPECT_EQ(sst.PlainText(1), QStringLiteral("a b"));
    EXPECT_EQ(sst.AddPlain(QStringLiteral("a b")), 1);
    EXPECT_EQ(sst.AppendPlain(0, QStringLiteral("b")), 1);  // an existing text is shared
    EXPECT_EQ(sst.Additions(), 3);

    sst.AddRich(QStringLiteral("abc"));
    sst.AddRuns(RunGroup{0, {{0, 4}, {1, 5}}});
    EXPECT_EQ(sst.AppendRich(0, QStringLiteral("de"), {{0, 6}, {1, 4}}), 1);
    EXPECT_EQ(sst.AppendRich(3, QStringLiteral("x"), {{0, 6}}), -1);
    EXPECT_EQ(sst.RichText(0), QStringLiteral("abc"));
    EXPECT_EQ(sst.RichText(1), QStringLiteral("abc de"));
    EXPECT_EQ(sst.Runs(0), (QVector<TextRun>{{0, 4}, {1, 5}}));
    EXPECT_EQ(sst.Runs(1), (QVector<TextRun>{{0, 4}, {1, 5}, {4, 6}, {5, 4}}));
    EXPECT_EQ(sst.Additions(), 4);
}

TEST(Sst, PlainAndRichStringBytes) {
    TExcelSST sst;
    sst.AddPlain(QStringLiteral("ab"));
    sst.AddRich(QStringLiteral("xyz"));
    sst.AddRuns(RunGroup{0, {{0, 4}, {2, 5}}});
    const auto recs = write(sst).records;
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(
        recs[0].data.mid(8).toHex(' '),
        biff_test::hex("0200 01 6100 6200  0300 09 0100 7800 7900 7A00 0200 0600").toHex(' '));
}

struct Expected {
    QString text;
    int runs = -1;  // -1: a plain string
};

// Walks the strings of an SST the way a reader does and checks each record boundary: no
// header and no run is split, a continuation inside the characters starts with the option
// byte, one inside the runs does not.
void checkCut(const std::vector<biff_test::Record>& recs, const std::vector<Expected>& expected) {
    ASSERT_FALSE(recs.empty());
    EXPECT_EQ(recs[0].number, 252);
    for (std::size_t i = 1; i < recs.size(); ++i) {
        EXPECT_EQ(recs[i].number, 60);
    }
    for (const auto& r : recs) {
        EXPECT_LE(r.data.size(), 8224);
    }
    std::size_t rec = 0;
    int at = 8;
    const int count = int(u32(recs[0].data, 4));
    ASSERT_EQ(count, int(expected.size()));
    auto next = [&](int need) {
        if (at == recs[rec].data.size()) {
            ++rec;
            at = 0;
        }
        return rec < recs.size() && at + need <= recs[rec].data.size();
    };
    for (int n = 0; n < count; ++n) {
        const bool rich = expected[std::size_t(n)].runs >= 0;
        ASSERT_TRUE(next(rich ? 5 : 3)) << "string header of " << n << " is split";
        const int chars = u16(recs[rec].data, at);
        const char option = rich ? char(9) : char(1);
        ASSERT_EQ(recs[rec].data[at + 2], option);
        int runs = 0;
        if (rich) {
            runs = u16(recs[rec].data, at + 3);
            EXPECT_EQ(runs, expected[std::size_t(n)].runs);
        }
        at += rich ? 5 : 3;
        QString text;
        while (text.size() < chars) {
            if (at == recs[rec].data.size()) {
                ++rec;
                ASSERT_LT(rec, recs.size());
                ASSERT_EQ(recs[rec].data[0], option) << "continuation of " << n;
                at = 1;
            }
            text += QChar(u16(recs[rec].data, at));
            at += 2;
        }
        EXPECT_EQ(text, expected[std::size_t(n)].text);
        for (int r = 0; r < runs; ++r) {
            ASSERT_TRUE(next(4)) << "run " << r << " of string " << n << " is split";
            at += 4;
        }
    }
    EXPECT_EQ(rec, recs.size() - 1);
    EXPECT_EQ(at, recs.back().data.size());
}

std::vector<Expected> plainTexts(const QStringList& texts) {
    std::vector<Expected> out;
    for (const QString& t : texts) {
        out.push_back(Expected{t});
    }
    return out;
}

TEST(Sst, ManyShortStringsGoOnInContinueRecords) {
    TExcelSST sst;
    QStringList texts;
    for (int i = 0; i < 3000; ++i) {
        texts << QStringLiteral("s%1").arg(i, 4, 10, QLatin1Char('0'));
        sst.AddPlain(texts.back());
    }
    const auto recs = write(sst).records;
    ASSERT_EQ(recs.size(), 5u);  // 8 + 3000 × 13 bytes in records of 8224 at most
    checkCut(recs, plainTexts(texts));
}

TEST(Sst, ALongStringIsCutInsideItsCharacters) {
    TExcelSST sst;
    QStringList texts{QStringLiteral("ab"), QString(5000, QLatin1Char('x')),
                      QString(9000, QChar(0x0416)), QStringLiteral("end")};
    for (const QString& t : texts) {
        sst.AddPlain(t);
    }
    const auto recs = write(sst).records;
    ASSERT_GE(recs.size(), 3u);
    EXPECT_EQ(recs[1].data[0], char(1));
    checkCut(recs, plainTexts(texts));
}

// A string header that does not fit the rest of the record starts the next one whole.
TEST(Sst, AHeaderNeverSplits) {
    for (int fill = 4100; fill < 4112; ++fill) {
        TExcelSST sst;
        QStringList texts{QString(fill, QLatin1Char('a')), QStringLiteral("bc")};
        for (const QString& t : texts) {
            sst.AddPlain(t);
        }
        checkCut(write(sst).records, plainTexts(texts));
    }
}

// The run count of a rich string belongs to its header; runs go on without an option byte.
TEST(Sst, RichHeaderAndRunsAreNeverSplit) {
    for (int fill = 4100; fill < 4112; ++fill) {
        TExcelSST sst;
        const QString first(fill, QLatin1Char('a'));
        sst.AddPlain(first);
        sst.AddRich(QStringLiteral("bc"));
        sst.AddRuns(RunGroup{0, {{0, 4}, {1, 5}}});
        sst.AddRich(QString(4104 - fill % 4, QLatin1Char('d')));
        sst.AddRuns(RunGroup{1, {{0, 4}, {1, 5}, {2, 6}, {3, 7}}});
        SCOPED_TRACE(fill);
        checkCut(write(sst).records, {Expected{first}, Expected{QStringLiteral("bc"), 1},
                                      Expected{QString(4104 - fill % 4, QLatin1Char('d')), 3}});
    }
}

TEST(Numbers, KeepEveryValueInOrder) {
    TExcelNumber n;
    EXPECT_EQ(n.AddNumber(42), 0);
    EXPECT_EQ(n.AddNumber(42), 1);
    EXPECT_EQ(n.AddNumber(-0.5), 2);
    EXPECT_EQ(n.Value(2), -0.5);
    EXPECT_EQ(n.Value(3), 0.0);
    EXPECT_EQ(n.Count(), 3);
}

}  // namespace
