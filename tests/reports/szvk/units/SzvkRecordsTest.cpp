// SZV-K experience of one person: lengths by period and job, the records of a person against
// kept lines, and the sheet labels of the printed form over its two passes.
#include "platform/text/CodePage.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/Szv4Records.h"
#include "reports/pfr/SzvkRecords.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace melta;

namespace {

// A period whose end is an empty QDate is still running; the lengths below take it up to
// 31.12.2001.
SzvkPeriod period(QDate begin, QDate end, const char* stKod = "") {
    SzvkPeriod p;
    p.begin = begin;
    p.end = end;
    p.stKod = QString::fromUtf8(stKod);
    return p;
}

SzvkJob job(const char* vidRab, std::vector<SzvkPeriod> periods) {
    return {QStringLiteral("1"), QStringLiteral("ООО  Ромашка"), QString::fromUtf8(vidRab),
            std::move(periods)};
}

struct Length {
    double years, months, days;
};

// The order of calls matters: walk collects the jobs into the totals, LoadItog finishes them, and
// general is read after that.
Length generalOf(const std::vector<SzvkJob>& jobs) {
    SzvkPerson person;
    person.walk(jobs);
    person.totals().LoadItog();
    const SzvkItem g = person.totals().general();
    return {g.years, g.months, g.days};
}

}  // namespace

TEST(SzvkExperience, LengthsOfPeriodsAndJobs) {
    // A length is end minus begin by year, month and day, and a negative day borrows 30:
    // 15.03.1995 to 10.05.1996 is 1, 2, -5 and becomes 1, 1, 25. Days carry the same way: the job
    // with two periods gives 5, 0, 30 and 6, 10, 30, which add up to 11, 10, 60 and so 12, 0, 0.
    const struct {
        const char* name;
        std::vector<SzvkJob> jobs;
        Length expected;
    } cases[] = {
        {"a season counts as a whole year",
         {job("РАБОТА", {period({1990, 5, 10}, {1990, 9, 20}, "СЕЗОН")})},
         {1, 0, 0}},
        {"negative days borrow a month",
         {job("РАБОТА", {period({1995, 3, 15}, {1996, 5, 10})})},
         {1, 1, 25}},
        {"one job, 31 January then 1 February: no joining day",
         {job("РАБОТА", {period({1990, 1, 1}, {1995, 1, 31}), period({1995, 2, 1}, {})})},
         {12, 0, 0}},
        {"two jobs adjoining: one joining day",
         {job("РАБОТА", {period({1990, 3, 1}, {1995, 6, 15})}),
          job("РАБОТА", {period({1995, 6, 16}, {2001, 12, 31})})},
         {11, 10, 0}},
        {"a gap after other activity: no joining day",
         {job("УЧЕБА", {period({1990, 3, 1}, {1995, 6, 15})}),
          job("РАБОТА", {period({1995, 7, 16}, {2001, 12, 31})})},
         {11, 8, 29}},
        {"a job without periods adds nothing", {job("РАБОТА", {})}, {0, 0, 0}},
        {"no jobs", {}, {0, 0, 0}},
    };
    // A day is added where one job starts the day after another ended: 5, 3, 14 and 6, 6, 15 give
    // 11, 9, 29, and the joining day makes 11, 10, 0. With a month's gap, 5, 3, 14 and 6, 5, 15
    // stay 11, 8, 29.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Length l = generalOf(c.jobs);
        EXPECT_EQ(l.years, c.expected.years);
        EXPECT_EQ(l.months, c.expected.months);
        EXPECT_EQ(l.days, c.expected.days);
    }
}

TEST(SzvkExperience, PersonWithoutPeriodsWritesOnlyTheCompletedEnvelope) {
    SzvkPerson person;
    person.walk({job("РАБОТА", {})});
    person.totals().LoadItog();
    ASSERT_EQ(person.totals().items().size(), 3u);  // the empty items of the three kinds
    // The empty items stay in the list but write no record, hence three zero counts.
    EXPECT_EQ(person.writeItog(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(person.lines().isEmpty());  // no "ДЕЯТ" for a job without periods
    DateSostPF = 38398;                     // 15.02.2005
    EXPECT_EQ(CompleteKONV("\"КОНВ\",1,", person.totals().general(), 1, {0, 0, 0}),
              "\"КОНВ\",1,0,0,0,\"15/02/2005\",1,0,0,0");
}

TEST(SzvkExperience, ItemsSortByKindThenCodeAndNormalise) {
    SzvkTotals t;
    SzvkPeriod p = period({1995, 3, 15}, {1996, 5, 10});
    // The end is passed before the begin. Items go in as kind 2, no kind and kind 1, with nothing
    // for kind 3, so the order below shows both the sorting and the empty item that stands for a
    // kind without entries.
    t.AddListStajDay("ПДРК", p.end, p.begin, "2", p);
    t.AddListStajDay("", p.end, p.begin, "", p);
    t.AddListStajDay("РКС", p.end, p.begin, "1", p);
    t.LoadItog();
    QStringList order;
    for (const SzvkItem& i : t.items()) {
        order << i.kind + ":" + i.code;
    }
    EXPECT_EQ(order.join(' '), ": 1:РКС 2:ПДРК 3:");
    EXPECT_EQ(t.items()[1].months, 1);
    EXPECT_EQ(t.items()[1].days, 25);
}

TEST(SzvkExperience, OnePersonsRecordsEqualTheKeptLines) {
    ResetPfrRun();
    KolChelPF = 1;
    NomDokStartPF = 5;
    TipFormPF = 0;
    DateSostPF = 38398;
    SzvkPeriod first = period({1985, 9, 1}, {1992, 8, 31});
    first.terr = QStringLiteral("РКС");
    first.koefR = Money::fromRaw(15000);
    first.dolj = QStringLiteral("Мастер \"участка\"");
    SzvkPeriod second = period({1992, 9, 1}, {});
    second.ysl = QStringLiteral("27-ПД");
    second.posKod = QStringLiteral("2130000А");
    second.vsKod = QStringLiteral("ВЫСЛЕТ");
    second.stParam0 = 2;
    second.stParam1 = 3;
    second.vsParam3 = Money::fromRaw(12500);
    SzvkPerson person;
    person.walk({job("РАБОТА", {first, second}), job("РАБОТА", {})});
    person.totals().LoadItog();
    // The envelope is the first line but can only be completed last, as it carries the totals and
    // the counts that writeItog returns.
    const std::vector<int> counts = person.writeItog();
    Szv4Person who{"112-233-445 95", "Иванов", "Иван", "Иванович", QDate(1965, 4, 12), {}, {}, {}};
    QStringList lines{
        CompleteKONV(LineKONV(who), person.totals().general(), person.jobCount(), counts)};
    lines << person.lines();
    // Bytes are compared, so the code page and the CR LF ends count too, including the one after
    // the last line. The kept file has to change with any wanted change in the records.
    const QByteArray actual = text::toOem(lines.join("\r\n") + "\r\n");
    QFile kept(QStringLiteral(MELTA_SOURCE_DIR "/tests/reports/szvk/units/szvk_person.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(actual, kept.readAll()) << lines.join('\n').toStdString();
}

namespace {

// The bands of the printed pack: each person from a new sheet, a header per sheet.
QStringList packBands(const std::vector<int>& sheets) {
    QStringList bands;
    for (int n : sheets) {
        bands << "PageHeaderSzvK"
              << "BandManSzvK"
              << "SubdetailData1"
              << "Band4";
        for (int s = 1; s < n; ++s) {
            bands << "PageHeaderSzvK"
                  << "Band4";
        }
        bands << "BandItog";
    }
    bands << "MasterFooter2";
    return bands;
}

QStringList labels(const std::vector<int>& sheets) {
    // One object goes over the same bands twice: the first pass learns how many sheets each person
    // has, so that the second can tell a last sheet from a middle one. What beginBand returns in
    // the first pass is ignored.
    SzvkSheetLabels l;
    const QStringList bands = packBands(sheets);
    for (const QString& b : bands) {
        l.beginBand(b, false);
    }
    QStringList out;
    for (const QString& b : bands) {
        const QString label = l.beginBand(b, true);
        if (b == QLatin1String("PageHeaderSzvK")) {
            out << label;
        }
    }
    return out;
}

}  // namespace

TEST(SzvkSheets, LabelsFollowEachPersonsSheets) {
    EXPECT_EQ(labels({1, 3, 2}).join(' '),
              "(единая) (начало) (продолжение) (окончание) (начало) (окончание)");
}

TEST(SzvkSheets, PackOfFourHundredFiftyPersons) {
    std::vector<int> sheets;
    QStringList expected;
    for (int i = 0; i < 450; ++i) {
        // Sheet counts run 1, 2, 3 and start again, so 450 persons have 900 sheets.
        const int n = 1 + i % 3;
        sheets.push_back(n);
        if (n == 1) {
            expected << "(единая)";
        } else {
            expected << "(начало)";
            // Starts at 2 and stops before n, because the first and last sheets have their own
            // labels: n = 2 has no middle sheet and n = 3 has one.
            for (int s = 2; s < n; ++s) {
                expected << "(продолжение)";
            }
            expected << "(окончание)";
        }
    }
    EXPECT_EQ(labels(sheets), expected);
}
