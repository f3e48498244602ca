// The pack of the run over the sample's cards, the library stood in for.
#include "core/CommVar.h"
#include "demo/DemoFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/export/TextExport.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/text/CodePage.h"
#include "platform/xbase/Table.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/ReportSzv4.h"
#include "reports/pfr/Szv4Walk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace melta;

// The forma, staj and card facts are arguments, but the two list modes are the globals bRunSpisPF
// and bRunLgotSpis, set anew for each row. In the rows for 41, staj 0 keeps cards with privilege,
// 1 keeps cards without it and 2 keeps both. Form 43 makes the same choice by lgotSzvk instead of
// lgot, and form 42 refuses two periods but accepts none.
TEST(Szv4Choice, WhichCardsThePackLeavesOut) {
    const struct {
        const char* name;
        int forma, staj;
        std::size_t periods;
        bool lgot, lgotSzvk, noNumber, spisRun, lgotRun;
        bool skipped;
    } cases[] = {
        {"41, all, two periods", 41, 2, 2, false, false, false, false, false, false},
        {"42 wants one period", 42, 2, 2, false, false, false, false, false, true},
        {"42 wants no privilege", 42, 2, 1, true, false, false, false, false, true},
        {"42, one plain period", 42, 2, 1, false, false, false, false, false, false},
        {"42, no period", 42, 2, 0, false, false, false, false, false, false},
        {"with privilege only", 41, 0, 1, false, false, false, false, false, true},
        {"without privilege", 41, 1, 1, true, false, false, false, false, true},
        {"without privilege, plain", 41, 1, 1, false, false, false, false, false, false},
        {"43 ignores the period test", 43, 0, 1, false, true, false, false, false, false},
        {"43 with SZV-K privilege", 43, 1, 1, false, true, false, false, false, true},
        {"43 without SZV-K privilege", 43, 0, 1, false, false, false, false, false, true},
        {"list without numbers: numbered", 41, 2, 1, false, false, false, true, false, true},
        {"list without numbers: none", 41, 2, 1, false, false, true, true, false, false},
        {"privileged list: plain", 41, 2, 1, false, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        bRunSpisPF = c.spisRun;
        bRunLgotSpis = c.lgotRun;
        EXPECT_EQ(Szv4Skipped(c.forma, c.staj, c.periods, c.lgot, c.lgotSzvk, c.noNumber),
                  c.skipped)
            << c.name;
    }
    // Both are globals of the process, so a value left from the last row would change which cards
    // the pack tests below take.
    bRunSpisPF = bRunLgotSpis = false;
}

// Form 41 counts one document per person. Form 42 counts persons / 10 + 1, and 0 for an empty
// pack: 9 persons give 1, 10 already give 2, and 25 give 3.
TEST(Szv4Choice, DocumentsTheCoverCounts) {
    const struct {
        int forma, persons, docs;
    } cases[] = {{41, 0, 0}, {41, 1, 1},  {41, 37, 37}, {42, 0, 0}, {42, 1, 1},
                 {42, 9, 1}, {42, 10, 2}, {42, 11, 2},  {42, 25, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(Szv4CoverDocs(c.forma, c.persons), c.docs) << c.forma << " " << c.persons;
    }
}

namespace {

// Dates are stored as days since 30.12.1899. The 28th exists in every month, so any month from 1
// to 12 gives a valid period. No code is assigned, and that is what keeps the period plain.
TStajPeriod plainPeriod(int month) {
    TStajPeriod p{};
    p.Begin = static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(2004, month, 1)));
    p.End = static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(2004, month, 28)));
    return p;
}

// Every third card two periods, every fifth a privileged one, 100.00 and 10.00 a person.
Szv4Library standIn() {
    // Only the data is stood in for: whether a period is privileged is still decided by
    // IsLgotPeriod of the report code. The same figures for each card make the expected totals
    // plain multiples of the number of cards.
    Szv4Library l;
    l.periods = [](int recNo) {
        std::vector<TStajPeriod> list{plainPeriod(1)};
        if (recNo % 3 == 0) {
            list.push_back(plainPeriod(3));
        }
        // Only the first period gets the code, so a card divisible by 15, which has two periods,
        // still adds a single privileged row. The expected n / 5 in the tests rests on this.
        if (recNo % 5 == 0) {
            list[0].Ysl.assign("ПДРК");
        }
        return list;
    };
    l.isLgot = [](const std::vector<TStajPeriod>& list) {
        return std::any_of(list.begin(), list.end(), IsLgotPeriod);
    };
    l.isLgotSzvk = [](int) { return false; };
    l.figures = [](int, int, int) {
        TRecSZV4 r{};
        r.PfrIns = Money::fromInt(100);
        r.PfrFund = Money::fromInt(10);
        return r;
    };
    l.lastMonth = [](const QString&, const QDate&) { return 12; };
    return l;
}

// Runs the pack over real demo tables in a temporary folder. The run state lives in globals, so
// SetUp and TearDown both reset it, and a test chooses FormaPF before it calls runPack.
class Szv4PackRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        StartReportProgram(dir_.path());
        demo::buildDemoFolder(dir_.path());
        // The second start finds the demo files in place, while the first ran on the still empty
        // folder.
        StartReportProgram(dir_.path());
        // The reset comes before the values below, as it would otherwise undo them. A test that
        // resets again sets its pack number and year again too.
        ResetPfrRun();
        sVersOtch = "4.09";
        NomPachPF = 7;
        GodPF = 2004;
        // A day number counted from 30.12.1899: 15.02.2005 is 38398.
        DateSostPF = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(2005, 2, 15)));
    }
    void TearDown() override {
        // Leaves neither run values nor the path of the temporary folder behind for the next test,
        // as that folder is removed together with the fixture.
        ResetPfrRun();
        ResetFrameValues();
        sys::setProgramFolder(QString());
    }
    // Prepares the pack of every card; messages the walk shows are kept.
    void runPack(Szv4Pack*& out, std::unique_ptr<TDModOtch>& module, std::vector<int> pages = {}) {
        // The tables are opened and placed before the pack is made from the module. The module
        // belongs to the test and the pack to the fixture; the pointer handed out is only borrowed
        // and holds until the next runPack replaces the pack.
        module = std::make_unique<TDModOtch>();
        module->ApTSpis.open();
        module->ApTFirma.open();
        module->ApTK_regKW.open();
        module->ApTFirma.table().first();
        // A condition that is true for every record, so the filter hides no card and the pack
        // alone decides which ones to leave out.
        module->ApTSpis.table().setFilter("1=1");
        pack_ = std::make_unique<Szv4Pack>(*module, standIn(),
                                           [this](const QString& m) { messages_ << m; });
        pack_->setPages(std::move(pages));
        pack_->prepare();
        out = pack_.get();
    }
    // Counts the records in the table file itself and not through the walk, so the expected
    // numbers follow the size of the demo data and stay independent of the code under test.
    int cards() {
        xbase::Table t;
        t.open(dir_.filePath("work/YEAR2004/SPIS.DBF"), xbase::OpenMode::ReadOnly);
        return static_cast<int>(t.recordCount());
    }

    // Declared first and so destroyed last: the pack is gone before its folder is removed.
    QTemporaryDir dir_;
    std::unique_ptr<Szv4Pack> pack_;
    QStringList messages_;
};

}  // namespace

// With cards numbered from 1, n / 5 is how many of them carry a privileged period. If both passes
// added their rows, the count would come out twice as large.
TEST_F(Szv4PackRun, PrivilegedRowsAreCountedOnceOverBothPasses) {
    FormaPF = 41;
    std::unique_ptr<TDModOtch> module;
    Szv4Pack* pack = nullptr;
    runPack(pack, module);
    const int n = cards();
    EXPECT_EQ(KolChelPF, n);
    // A single row is expected because the privileged periods all carry the same code. The
    // assertion guards the access to rows()[0] that follows.
    ASSERT_EQ(pack->walk().lgotRows().rows().size(), 1u);
    EXPECT_EQ(pack->walk().lgotRows().rows()[0].count, n / 5);
    EXPECT_EQ(SumStrPF, Money::fromInt(100 * n));
    EXPECT_EQ(pack->report().variables().text("KolChel"), QString::number(n));
    EXPECT_EQ(pack->report().variables().text("KolDocPach"), QString::number(n));
    // tmp.txt: four opening records, a person record each, a period record each period
    QFile tmp(PfTmpPath());
    ASSERT_TRUE(tmp.open(QIODevice::ReadOnly));
    const QStringList lines = text::fromAnsi(tmp.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QRegularExpression("^\"ИН41\"")).size(), n);
    // One period for each card and a second one for every third: 10 cards would give 10 + 3 = 13
    // records.
    EXPECT_EQ(lines.filter(QRegularExpression("^\"СТАЖ\"")).size(), n + n / 3);
    EXPECT_TRUE(messages_.isEmpty());
}

// A card divisible by 3 has two periods and one divisible by 5 a privileged one, and form 42
// leaves out both kinds. Of cards 1 to 15 it keeps eight: 1, 2, 4, 7, 8, 11, 13 and 14.
TEST_F(Szv4PackRun, TheListFormTakesOnlyOnePlainPeriod) {
    FormaPF = 42;
    std::unique_ptr<TDModOtch> module;
    Szv4Pack* pack = nullptr;
    runPack(pack, module);
    const int n = cards();
    int taken = 0;
    for (int r = 1; r <= n; ++r) {
        taken += (r % 3 != 0 && r % 5 != 0) ? 1 : 0;
    }
    EXPECT_EQ(KolChelPF, taken);
    EXPECT_TRUE(pack->walk().lgotRows().rows().empty());
    // The same rule that DocumentsTheCoverCounts pins for form 42, for a pack that is not empty.
    EXPECT_EQ(pack->report().variables().text("KolDocPach"), QString::number(taken / 10 + 1));
}

TEST_F(Szv4PackRun, MoreThan200PersonsAreWarnedOnce) {
    const QString spis = dir_.filePath("work/YEAR2004/SPIS.DBF");
    {
        // The records are appended from a copy because the table itself is open exclusively. Seven
        // appends make eight times the original number, and the block closes the table before the
        // run opens it.
        QFile::copy(spis, dir_.filePath("copy.dbf"));
        xbase::Table t;
        t.open(spis, xbase::OpenMode::Exclusive);
        for (int i = 0; i < 7; ++i) {
            t.appendFrom(dir_.filePath("copy.dbf"));
        }
    }
    // These index files were built for the short table and know nothing of the appended records,
    // so they must not be used with the longer one.
    for (const QString& ntx : QDir(dir_.filePath("work/YEAR2004")).entryList({"spis*.ntx"})) {
        QFile::remove(dir_.filePath("work/YEAR2004/" + ntx));
    }
    FormaPF = 41;
    std::unique_ptr<TDModOtch> module;
    Szv4Pack* pack = nullptr;
    runPack(pack, module);
    EXPECT_EQ(KolChelPF, cards());
    // The count has to go past 201, so that a warning repeated for each further person would show
    // up as a second message in the next check.
    EXPECT_GT(KolChelPF, 201);
    EXPECT_EQ(messages_, QStringList{"В отчете больше 200 человек"});
}

TEST_F(Szv4PackRun, PagesRenderAsTheFundsForms) {
    const QString out = QDir::currentPath();
    for (int forma : {41, 42}) {
        // The second round would otherwise start from the counts and sums of the first. The number
        // and year are set after the reset for the same reason as in SetUp.
        ResetPfrRun();
        FormaPF = forma;
        NomPachPF = 7;
        GodPF = 2004;
        std::unique_ptr<TDModOtch> module;
        Szv4Pack* pack = nullptr;
        runPack(pack, module);
        const report::PreparedReport& prepared = pack->report().prepared();
        // Must hold before pages 0 and 1 are read below. The cover comes first, then the first
        // form, and the list with the signature is the last page.
        ASSERT_GE(prepared.pageCount(), 3);
        const QString cover = report::TextExport::pageText(prepared.pages[0]);
        EXPECT_TRUE(cover.contains("Форма АДВ-6-1")) << cover.toStdString();
        EXPECT_TRUE(cover.contains("передаваемых страхователем в ПФР"));
        const QString form = report::TextExport::pageText(prepared.pages[1]);
        EXPECT_TRUE(form.contains(forma == 41 ? "Форма СЗВ-4-1" : "Форма СЗВ-4-2"))
            << form.toStdString();
        const QString list = report::TextExport::pageText(prepared.pages[prepared.pageCount() - 1]);
        EXPECT_TRUE(list.contains("Руководитель")) << list.toStdString();
        for (int i = 0; i < std::min(3, prepared.pageCount()); ++i) {
            const QImage image = report::PageRenderer::toImage(prepared.pages[i]);
            EXPECT_FALSE(image.isNull());
            // The pictures go to the current folder for looking at by eye; the test itself only
            // requires that they are not null.
            image.save(QStringLiteral("%1/szv4-%2-page%3.png").arg(out).arg(forma).arg(i));
        }
    }
}

TEST_F(Szv4PackRun, PrivilegedListAndItsSummaryPages) {
    FormaPF = 41;
    std::unique_ptr<TDModOtch> module;
    Szv4Pack* pack = nullptr;
    // Asks for pages 1, 5 and 6 instead of leaving the choice empty as the other tests do. The
    // summary is then the last prepared page.
    runPack(pack, module, {1, 5, 6});
    const report::PreparedReport& prepared = pack->report().prepared();
    ASSERT_GE(prepared.pageCount(), 3);
    const int n = cards();
    const QString summary = report::TextExport::pageText(prepared.pages[prepared.pageCount() - 1]);
    EXPECT_TRUE(summary.contains("Итого строк со льготами")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("ПДРК")) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QString::number(n / 5))) << summary.toStdString();
    bool listed = false;
    // The list may begin on any page, depending on how many pages come before it, so its text is
    // looked for on all of them.
    for (const report::PreparedPage& page : prepared.pages) {
        listed = listed || report::TextExport::pageText(page).contains("досрочное");
    }
    EXPECT_TRUE(listed);
    report::PageRenderer::toImage(prepared.pages[prepared.pageCount() - 1])
        .save(QDir::currentPath() + "/szv4-lgot-summary.png");
}
