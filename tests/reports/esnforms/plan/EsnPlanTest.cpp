/*
 * Runs the ESN report forms over a sample program folder and compares the figures a form has
 * computed with what its preview shows. Each test prepares the folder, starts the report program
 * in it and hands a capturing form to runAll, which answers the dialogs, reads the preview while
 * it is open and returns the page count and the shown values. The folder must be prepared and the
 * program started before the form is run. Some checks also read shared state the run leaves
 * behind, such as ListInval, bPageInval and bOtchESN.
 */
#include "Fixture.h"
#include "HostProcess.h"
#include "reports/common/CapturingForm.h"
#include "reports/common/EntryRun.h"
#include "reports/common/ShownValues.h"
#include "reports/frame/common/FrameFixture.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/LookupCombo.h"
#include "reports/esn/ListInval.h"
#include "reports/esn/ReportAvEsn.h"
#include "reports/esn/ReportAvEsnN.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/ReportPlan.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/frame/TFormYslov.h"
#include "reports/frame/VarOtch.h"

#include "core/CommVar.h"
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

using namespace melta;

namespace {

// Month 6 as the stored last month makes the period a half-year, and the sums below rest on it: 30
// 000 a month gives 180 000. The declaration test overwrites this key after the start.
void prepareFolder(const QString& folder) {
    test::CreateValueTables(folder);
    test::SetIniKey(folder, QStringLiteral("iLastMes"), QStringLiteral("6"));
}

struct Shown {
    int pages = 0;
    QHash<QString, QString> values;
};

// Runs the form over all persons (row -1) or the card of one row of the person box; the
// preview is looked at and closed, the file declined.
template <class Form>
Shown runAll(test::CapturingForm<Form>& form, bool* fileOffered, QStringList* messages,
             int row = -1) {
    Shown shown;
    test::EntryAnswers answers;
    // Item 3 takes all persons and item 2 a single card, so the row of the person box is set only
    // in the second case.
    answers.conditions = [row](frame::TFormYslov* d) {
        d->RadioGroupFilSpis->setItemIndex(row < 0 ? 3 : 2);
        if (row >= 0) {
            d->RadioGroupFilSpis->RxDBLookComboSpis->setRow(row);
        }
    };
    answers.preview = [&](report::PreviewWindow*) {
        QStringList names;
        for (const char* name : {"a1", "a2", "a3", "a4", "a5", "a6", "a11", "a21", "a26", "b26",
                                 "a28", "fb115", "base311", "mes3", "mesc"}) {
            names << QString::fromLatin1(name);
        }
        test::ShownValues values;
        values.read(*form.report, names);
        shown.pages = values.pages;
        // The text of a memo wins over a variable of the same name, so the tests compare what the
        // page shows. The variable serves the names that no memo carries.
        for (const QString& n : names) {
            shown.values[n] =
                values.memos.contains(n) ? values.memos.value(n) : values.variables.value(n);
        }
        return true;
    };
    PlanResult r;
    const test::EntryRun run = test::RunEntry([&] { r = RunReportPlan(form); }, answers);
    // A refused or failed run is reported here, but the calling test goes on, since EXPECT does
    // not stop it. Without a preview the page count stays 0 and the value map empty.
    EXPECT_TRUE(r.conditionsAccepted);
    EXPECT_FALSE(r.failed);
    *fileOffered = run.offered;
    *messages = run.messages;
    return shown;
}

std::int64_t num(const QString& text) {
    return text.toLongLong();
}

}  // namespace

// The sample organisation's half-year: the form is prepared and shown, its quarter is its
// months, line 0600 is 0200 - 0300 - 0500, and the file is offered on closing.
TEST(EsnPlan, AdvancePaymentsOverTheSampleFolder) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    StartReportProgram(test::ProgramFolder());
    test::CapturingForm<AvEsnForm> form(false);
    bool fileOffered = false;
    QStringList messages;
    const Shown s = runAll(form, &fileOffered, &messages);
    const AvEsnFigures& f = form.figures();
    EXPECT_GT(f.line(1, 0), Money()) << "the sample pays someone";
    EXPECT_EQ(f.line(2, 0), f.line(3, 0) + f.line(4, 0) + f.line(5, 0));
    for (int s0 = 0; s0 <= 4; ++s0) {
        EXPECT_EQ(f.line(26 + s0, 0), f.line(6 + s0, 0) - f.line(11 + s0, 0) - f.line(21 + s0, 0));
    }
    EXPECT_EQ(num(s.values.value(QStringLiteral("a1"))), f.line(1, 0).roundedRoubles());
    // fb115 must repeat the last character of a28: an a28 of 1234 needs 4, and an empty a28 needs
    // 0.
    EXPECT_EQ(s.values.value(QStringLiteral("fb115")),
              s.values.value(QStringLiteral("a28")).isEmpty()
                  ? QStringLiteral("0")
                  : s.values.value(QStringLiteral("a28")).right(1));
    EXPECT_GE(s.pages, 11);
    EXPECT_TRUE(fileOffered);
    EXPECT_FALSE(bOtchESN) << "cleared after the run";
    // The sample's three disabled cards; СЕМЕНОВ is paid 11 000 a month, all of it exempt.
    const QList<demo::DemoPerson> persons = demo::demoPersons();
    int index = 0;
    // The position in the unsorted demo list is needed because the certificate number and the
    // group are derived from it. An index of 4 would give МСЭ-2004 and group 1 + 4 % 3 = 2.
    while (index < persons.size() && persons[index].surname != QStringLiteral("СЕМЕНОВ")) {
        ++index;
    }
    ASSERT_EQ(ListInval.size(), 3);
    std::int64_t exempt = 0;
    const TRecInval* semenov = nullptr;
    for (const TRecInval& r : ListInval) {
        exempt += r.DoxGod;
        if (r.Fio == QStringLiteral("СЕМЕНОВ ВИКТОР ГРИГОРЬЕВИЧ")) {
            semenov = &r;
        }
    }
    // ASSERT ends the test here if the card is absent, because the pointer into ListInval is
    // dereferenced below.
    ASSERT_NE(semenov, nullptr);
    EXPECT_EQ(semenov->NomSprav, QStringLiteral("МСЭ-%1").arg(2000 + index));
    EXPECT_EQ(semenov->GroupInv, 1 + index % 3);
    EXPECT_EQ(semenov->DoxMes1, 11000);
    EXPECT_EQ(semenov->DoxKvart, 33000);
    EXPECT_EQ(semenov->DoxGod, 66000);
    EXPECT_EQ(f.line(16, 0), Money::fromInt(exempt)) << "line 0400";
    EXPECT_TRUE(bPageInval);
    // A run without messages passes as well; a message that does come must concern the disability
    // certificates.
    for (const QString& m : messages) {
        EXPECT_TRUE(m.contains(QStringLiteral("справки об инвалидности"))) << m.toStdString();
    }
}

// The declaration over the sample is the year's, whatever the period last stored.
TEST(EsnPlan, DeclarationOverTheSampleFolderIsTheYear) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    StartReportProgram(test::ProgramFolder());
    // The 9 replaces the 6 from prepareFolder, so the twelve months expected below match neither
    // stored value.
    ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iLastMes"), 9);
    test::CapturingForm<AvEsnForm> form(true);
    bool fileOffered = false;
    QStringList messages;
    const Shown s = runAll(form, &fileOffered, &messages);
    EXPECT_EQ(s.values.value(QStringLiteral("mesc")), QStringLiteral("12 месяцев"));
    EXPECT_GE(s.pages, 12);
    EXPECT_TRUE(fileOffered);
}

TEST(EsnPlan, SimpleFormOffersNoFile) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    StartReportProgram(test::ProgramFolder());
    test::CapturingForm<AvEsnNForm> form;
    bool fileOffered = false;
    QStringList messages;
    const Shown s = runAll(form, &fileOffered, &messages);
    EXPECT_EQ(s.pages, 6);
    EXPECT_FALSE(fileOffered);
    EXPECT_EQ(s.values.value(QStringLiteral("a1")), form.figures().line(1, 0).toString(2));
}

// One regular employee of the sample: 30 000 a month from before the year, no exemption, half
// of 2004. The organisation has the regression right, so the base of 180 000 is taxed on the
// 2004 scale of art. 241: budget 28 000 + 15.8 % of 80 000 = 40 640; the PFR contributions
// (0300) 14 000 + 7.9 % of 80 000 = 20 320; 0600 the rest, 20 320; FSS 4 000 + 2.2 % = 5 760;
// FFOMS 200 + 0.1 % = 280; TFOMS 3 400 + 1.9 % = 4 920.
TEST(EsnPlan, OneRegularEmployeeByHand) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    StartReportProgram(test::ProgramFolder());
    // The person box lists the cards by surname.
    QStringList surnames;
    for (const demo::DemoPerson& p : demo::demoPersons()) {
        surnames << p.surname;
    }
    // The row given to runAll is a position in the sorted list, not in demoPersons. The surname
    // must be present: indexOf gives -1 for a missing one, and runAll takes a negative row as all
    // persons.
    surnames.sort();
    const int index = static_cast<int>(surnames.indexOf(QStringLiteral("ФЕДОРОВ")));
    test::CapturingForm<AvEsnForm> form(false);
    bool fileOffered = false;
    QStringList messages;
    const Shown s = runAll(form, &fileOffered, &messages, index);
    // At 30 000 a month, a1 is the 180 000 of six months, a2 the 90 000 of the quarter and a5 the
    // 30 000 of one month.
    const struct {
        const char* name;
        const char* value;
    } cases[] = {{"a1", "180000"}, {"a6", "40640"}, {"a11", "20320"}, {"a26", "20320"},
                 {"a2", "90000"},  {"a5", "30000"}, {"mes3", "1"}};
    for (const auto& c : cases) {
        EXPECT_EQ(s.values.value(QString::fromLatin1(c.name)), QString::fromLatin1(c.value))
            << c.name;
    }
    // The second index picks the fund: 4 000 + 1 760 for FSS at 1, 200 + 80 for FFOMS at 2 and 3
    // 400 + 1 520 for TFOMS at 3. Index 0 is the budget column.
    EXPECT_EQ(form.figures().line(6, 1), Money::fromInt(5760));
    EXPECT_EQ(form.figures().line(6, 2), Money::fromInt(280));
    EXPECT_EQ(form.figures().line(6, 3), Money::fromInt(4920));
    EXPECT_EQ(form.figures().brackets()[2].BaseFB, Money::fromInt(180000));
}
