/*
 * Calls the library's exported functions for experience periods, PFR sums and leave counts inside
 * a program folder, and checks the results against the rows written there. prepareIvanov writes
 * the experience, leave and job rows that three of the tests rely on, before the library opens the
 * tables. In each test the exports run between MeltaDataModCreat and MeltaDataModDestroy, and a
 * card is named by its record number or is the library's current one. The last test also opens the
 * same folder with the core linked into the test process and adds up the year independently.
 */
#include "Fixture.h"
#include "HostProcess.h"
#include "calclib/Ml04_Dll.h"
#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/MesESN.h"
#include "core/MesESNTables.h"
#include "core/Ml_Tool.h"
#include "core/NdflCalc.h"
#include "core/SpisDModule.h"
#include "core/SpisNdflSource.h"
#include "platform/sys/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace melta;
using melta::test::ModalAnswers;

namespace {

const QString kIvanov = QStringLiteral("ИВАНОВ");

// Reduces a TStajPeriod to its two dates, so that a whole list can be compared in one EXPECT_EQ;
// the other fields are checked one by one.
struct Span {
    QDate begin, end;
    bool operator==(const Span&) const = default;
};
// gtest finds this operator through argument-dependent lookup, so it must stay in the namespace of
// Span. Without it a failed comparison would print raw bytes instead of dates.
std::ostream& operator<<(std::ostream& os, const Span& s) {
    return os << s.begin.toString(QStringLiteral("dd.MM.yyyy")).toStdString() << "-"
              << s.end.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

// Keeps the order of the list, so the comparisons also check the order in which the periods are
// returned.
std::vector<Span> spans(const std::vector<TStajPeriod>& list) {
    std::vector<Span> out;
    for (const TStajPeriod& p : list) {
        out.push_back({DateOfDelphiDays(p.Begin), DateOfDelphiDays(p.End)});
    }
    return out;
}

// Takes the day before the month and fixes the year at 2004; dates of other years are written out
// with QDate.
QDate d(int day, int month) {
    return QDate(2004, month, day);
}

// An invalid QDate as the end stands for a period without an end. ST_KOD and ST_PARAM1 are the
// same in each row, so a test may check them on whichever period it gets.
void appendStaj(const QString& folder, const QString& unic, const QDate& begin, const QDate& end,
                const QString& terr = {}, const QString& ysl = {}) {
    test::AppendRow(folder, test::kYearFolder + QStringLiteral("STAJ.DBF"),
                    [&](test::RowFill& row) {
                        row.text("UNIC", unic);
                        row.date("D_BEGIN", begin);
                        row.date("D_END", end);
                        row.text("TERR", terr);
                        row.text("YSL", ysl);
                        row.text("ST_KOD", QStringLiteral("ДЕТИ"));
                        row.number("ST_PARAM1", 2);
                    });
}

// ИВАНОВ's experience: overlapping, nested, after a gap, and open-ended periods; his card
// with sick and unpaid leave; a job before 2002 with special conditions.
void prepareIvanov(const QString& folder) {
    const QString unic = test::DemoPersonNamed(kIvanov).unic;
    test::DropExperience(folder, kIvanov);
    appendStaj(folder, unic, d(1, 1), d(31, 3), QStringLiteral("РКС"));
    appendStaj(folder, unic, d(10, 2), d(20, 2));                             // inside the first
    appendStaj(folder, unic, d(1, 3), d(30, 6));                              // overlaps the first
    appendStaj(folder, unic, d(1, 8), d(31, 8), {}, QStringLiteral("27-1"));  // after a gap
    appendStaj(folder, unic, d(1, 10), QDate());                              // no end
    appendStaj(folder, unic, QDate(2003, 5, 1), QDate(2003, 6, 1));           // another year
    test::EditRows(folder, test::kYearFolder + QStringLiteral("SPIS.DBF"), [&](test::RowFill& r) {
        if (r.textOf("SURNAME").trimmed() != kIvanov) {
            return false;
        }
        // The four counts are 1, 12, 0 and 5, all different, so a result that swaps two of them
        // fails in the SZV-4 test.
        r.number("BLIST_MES", 1);
        r.number("BLIST_DAY", 12);
        r.number("BEZZP_MES", 0);
        r.number("BEZZP_DAY", 5);
        return true;
    });
    test::AppendRow(folder, QStringLiteral("work\\RAB.DBF"), [&](test::RowFill& r) {
        r.text("UNIC", unic);
        r.number("NOM", 1);
        r.text("UNI_RAB", QStringLiteral("R0000001"));
    });
    test::AppendRow(folder, QStringLiteral("work\\RAB.DBF"), [&](test::RowFill& r) {
        r.text("UNIC", unic);
        r.number("NOM", 2);
        r.text("UNI_RAB", QStringLiteral("R0000002"));
    });
    // Here UNIC holds the job's key from UNI_RAB, not the person's. Only the second job gets such
    // a row, so a search that stops at the first job finds nothing.
    test::AppendRow(folder, QStringLiteral("work\\STAJ.DBF"), [&](test::RowFill& r) {
        r.text("UNIC", QStringLiteral("R0000002"));
        r.date("D_BEGIN", QDate(1995, 1, 1));
        r.date("D_END", QDate(1999, 12, 31));
        r.text("POSKOD", QStringLiteral("2130000А-17541"));
    });
}

}  // namespace

TEST(OneManListStaj, PeriodsClippedToTheRangeAndToEachOther) {
    MELTA_IN_PROGRAM_FOLDER(prepareIvanov);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    const int rec = test::DemoRecNo(kIvanov);
    // The rows 1.1-31.3, 10.2-20.2 and 1.3-30.6 come out as 1.1-31.3 and 1.4-30.6: the nested one
    // disappears and the overlapping one starts the day after its predecessor ends. Months 2 to 4
    // then cut these to 1.2-31.3 and 1.4-30.4. The row without an end runs to the last day of the
    // range.
    const struct {
        int first, last;
        std::vector<Span> expected;
    } cases[] = {
        {1,
         12,
         {{d(1, 1), d(31, 3)}, {d(1, 4), d(30, 6)}, {d(1, 8), d(31, 8)}, {d(1, 10), d(31, 12)}}},
        {2, 4, {{d(1, 2), d(31, 3)}, {d(1, 4), d(30, 4)}}},
        {7, 7, {}},  // the gap
        {11, 11, {{d(1, 11), d(30, 11)}}},
        {4, 2, {}},  // (First, Last) the other way round
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spans(::OneManListStaj(c.first, c.last, rec)), c.expected)
            << c.first << ".." << c.last;
    }
    const std::vector<TStajPeriod> year = ::OneManListStaj(1, 12, rec);
    // An ASSERT, because the checks below index into the list.
    ASSERT_EQ(year.size(), 4u);
    EXPECT_EQ(year[0].Unic.text(), test::DemoPersonNamed(kIvanov).unic.leftJustified(8));
    EXPECT_EQ(year[0].Terr.text(), QStringLiteral("РКС"));
    // Money holds four decimals, so the raw value 11500 is 1.15.
    EXPECT_EQ(year[0].RKoef, Money::fromRaw(11500)) << "the card's coefficient";
    EXPECT_EQ(year[1].RKoef, Money()) << "no territory, no coefficient";
    EXPECT_EQ(year[0].StKod.text(), QStringLiteral("ДЕТИ"));
    EXPECT_EQ(year[0].StParam1, 2);
    EXPECT_EQ(year[0].zero, 0);
    // January to June leaves out August, whose row is the only one with YSL filled.
    EXPECT_FALSE(::IsLgotStaj(::OneManListStaj(1, 6, rec)));
    EXPECT_TRUE(::IsLgotStaj(year)) << "August has special conditions";
    EXPECT_FALSE(::IsLgotStaj({}));
    ::MeltaDataModDestroy();
}

// Without rows of the year: one automatic period over the work span, or none with
// bAutoStaj off; a card hired after the range has no period at all.
TEST(OneManListStaj, AutomaticPeriod) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& folder) {
        test::DropExperience(folder, QStringLiteral("ВОЛКОВ"));
        test::DropExperience(folder, QStringLiteral("ЛЕБЕДЕВ"));
    });
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    const demo::DemoPerson volkov = test::DemoPersonNamed(QStringLiteral("ВОЛКОВ"));
    const demo::DemoPerson lebedev = test::DemoPersonNamed(QStringLiteral("ЛЕБЕДЕВ"));
    const int v = test::DemoRecNo(volkov.surname), l = test::DemoRecNo(lebedev.surname);
    EXPECT_EQ(spans(::OneManListStaj(1, 12, v)), (std::vector<Span>{{volkov.hired, d(31, 12)}}));
    // This card's period closes at the dismissal, while the one above runs to the end of the
    // range.
    EXPECT_EQ(spans(::OneManListStaj(1, 12, l)),
              (std::vector<Span>{{lebedev.hired, lebedev.dismissed}}));
    EXPECT_EQ(spans(::OneManListStaj(5, 5, v)), (std::vector<Span>{{d(1, 5), d(31, 5)}}));
    EXPECT_TRUE(::OneManListStaj(1, 2, v).empty()) << "hired after the range";
    // The key changes while the data module is open, so the next call has to see it without
    // another MeltaDataModCreat.
    test::SetIniKey(test::ProgramFolder(), QStringLiteral("bAutoStaj"), QStringLiteral("0"));
    EXPECT_TRUE(::OneManListStaj(1, 12, v).empty());
    ::MeltaDataModDestroy();
}

TEST(IsLgotStajSZVK, JobsBefore2002) {
    MELTA_IN_PROGRAM_FOLDER(prepareIvanov);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    EXPECT_TRUE(::IsLgotStajSZVK(test::DemoRecNo(kIvanov)));
    EXPECT_FALSE(::IsLgotStajSZVK(test::DemoRecNo(QStringLiteral("ПЕТРОВА"))));
    // Record numbers start at 1, so 0 is no card and gives false.
    EXPECT_FALSE(::IsLgotStajSZVK(0));
    ::MeltaDataModDestroy();
}

// The PFR parts of the months and the card's leave counts; (First, Last) order.
TEST(OneMenRecSZV4, PfrPartsAndLeave) {
    MELTA_IN_PROGRAM_FOLDER(prepareIvanov);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    const int rec = test::DemoRecNo(kIvanov);
    ASSERT_TRUE(::SpisGoTo(rec));
    // OneMenAllMesESN takes the last month first and works on the current card, hence the SpisGoTo
    // before it. OneMenRecSZV4 takes the first month first and is given the card.
    TRecOneMesESN r;
    ::OneMenAllMesESN(6, 4, r);
    ASSERT_GT(r[EsnRec::PeriodPfrInsurance], Money());
    // The library is next moved to card 1 + rec % 5, which never equals rec (3 gives 4, 5 gives
    // 1). The sums can then match only if OneMenRecSZV4 goes by its own argument.
    TRecSZV4 out;
    ::SpisGoTo(1 + rec % 5);
    ::OneMenRecSZV4(4, 6, rec, out);
    EXPECT_EQ(out.PfrIns, r[EsnRec::PeriodPfrInsurance]);
    EXPECT_EQ(out.PfrFund, r[EsnRec::PeriodPfrFunded]);
    EXPECT_EQ(out.BlistMes, 1);
    EXPECT_EQ(out.BlistDay, 12);
    EXPECT_EQ(out.BezzpMes, 0);
    EXPECT_EQ(out.BezzpDay, 5);
    ::OneMenRecSZV4(6, 4, rec, out);
    // The reversed range has no months, so the sum must be set to zero over the value left in out
    // by the call before. The leave counts come from the card and do not depend on the months.
    EXPECT_EQ(out.PfrIns, Money());
    EXPECT_EQ(out.BlistDay, 12);
    ::MeltaDataModDestroy();
}

// The year's PFR parts of the filtered persons, equal to the host's own core over the same
// folder; the library's current person and card table are as they were.
TEST(NachPFRGod, SumsOfTheFilteredPersons) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ModalAnswers answers;
    ASSERT_TRUE(::MeltaDataModCreat());
    const int rec = test::DemoRecNo(QStringLiteral("ПЕТРОВА"));
    ASSERT_TRUE(::SpisGoTo(rec));
    // This sum takes no card argument, so it serves as a probe: if NachPFRGod left the library on
    // another person, the repeated call could differ.
    const Money before = ::SumYderForKod(QStringLiteral("1"), 1, 12);

    Money ins, fund;
    ::NachPFRGod(QStringLiteral("1=1"), ins, fund);
    EXPECT_EQ(::SumYderForKod(QStringLiteral("1"), 1, 12), before) << "the person stays";
    ::NachPFRGod(QStringLiteral("INSERT = 1"), ins, fund);
    // ins still held the sum over all cards, so zero shows that the outputs are reset even when no
    // card matches.
    EXPECT_EQ(ins, Money()) << "no card is marked";
    try {
        ::NachPFRGod(QStringLiteral("SURNAME = ("), ins, fund);
        ADD_FAILURE() << "a faulty filter is the engine's message, not a sum of 0";
    } catch (const Ml04Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("SURNAME = ("))) << e.what();
        EXPECT_EQ(answers.messages(), QStringList{e.message()}) << "shown once";
    }
    EXPECT_EQ(::SumYderForKod(QStringLiteral("1"), 1, 12), before);
    ::NachPFRGod(QStringLiteral("RECNO() = ") + QString::number(rec), ins, fund);
    // The current card is still the one chosen at the start, the same record that the filter
    // names.
    TRecOneMesESN r;
    ::OneMenAllMesESN(12, 1, r);
    EXPECT_EQ(ins, r[EsnRec::PeriodPfrInsurance]);
    EXPECT_EQ(fund, r[EsnRec::PeriodPfrFunded]);

    ::NachPFRGod(QStringLiteral("1=1"), ins, fund);
    // The same sum by the host's own copy of the core.
    CollateInit();
    OpenProgramSettings(sys::programFolder());
    SpisDModule = std::make_unique<TSpisDModule>();
    SpisDModule->ApTableSpis.open();
    SpisNdflSource source(*SpisDModule);
    Money hostIns, hostFund;
    xbase::Table& spis = SpisDModule->ApTableSpis.table();
    for (spis.first(); !spis.eof(); spis.skip()) {
        // The months are compared before they are clamped, so a card that left before the year or
        // came after it is skipped. After that a first month below 1 becomes 1 and a last one
        // above 12 becomes 12.
        const int first = MesDataIn(spis.asDate(u"DATA_IN"));
        const int last = melta::MesLastDox(source, source.card().key, spis.asDate(u"DATA_OUT"));
        if (last >= first) {
            TRecOneMesESN p;
            melta::OneMenAllMesESN(std::min(last, 12), std::max(first, 1), p);
            hostIns += p[EsnRec::PeriodPfrInsurance];
            hostFund += p[EsnRec::PeriodPfrFunded];
        }
    }
    // spis and source refer to this module, so neither may be used from here on.
    SpisDModule.reset();
    // Without this check two sums of zero would also count as equal.
    EXPECT_GT(ins, Money());
    EXPECT_EQ(ins, hostIns);
    EXPECT_EQ(fund, hostFund);
    ::MeltaDataModDestroy();
}
