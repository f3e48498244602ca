// "AVPF" and "AVPFN" over the sample folder through the real library: the figures the
// preview shows agree with the library's own records of the persons walked.
#include "Fixture.h"
#include "HostProcess.h"
#include "core/MesESN.h"
#include "reports/common/CapturingForm.h"
#include "reports/common/EntryRun.h"
#include "reports/common/ShownValues.h"
#include "reports/frame/common/FrameFixture.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/xbase/Table.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/ReportPlan.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/frame/TFormYslov.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/ReportAvPf.h"

#include <gtest/gtest.h>

#include <QSpinBox>

using namespace melta;

namespace {

void prepareFolder(const QString& folder) {
    test::CreateValueTables(folder);
}

// Runs the form for all persons, months 1..6, and returns the prepared report's values.
QMap<QString, QString> runForm(PfForm which, const QStringList& names, PlanResult* result) {
    // The form outlives the whole run: both the plan and the preview answer below use it by
    // reference.
    test::CapturingForm<PfAvForm> form(which);
    QMap<QString, QString> shown;
    test::EntryAnswers answers;
    answers.conditions = [](frame::TFormYslov* d) {
        d->RadioGroupFilSpis->setItemIndex(3);
        d->SpinEditMes2->setValue(6);
    };
    // The memos are read while the preview is open, from the report the form holds, and copied out
    // so that the tests can compare them after the run.
    answers.preview = [&](report::PreviewWindow*) {
        test::ShownValues values;
        values.read(*form.report, names);
        // A name the report doesn't have comes back as an empty text, which num() later turns into
        // 0.
        for (const QString& n : names) {
            shown.insert(n, values.memos.value(n));
        }
        shown.insert(QStringLiteral("pages"), QString::number(values.pages));
        return true;
    };
    const test::EntryRun run = test::RunEntry([&] { *result = RunReportPlan(form); }, answers);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    return shown;
}

// The PFR base of months 1..6 of every person with ESN, by the library.
Money libraryBase() {
    // ASSERT_TRUE can't stand in a function that returns a value, so a failure here is recorded
    // and the walk still goes on.
    EXPECT_TRUE(::MeltaDataModCreat());
    ::OpenBaseForESN();
    Money total;
    TDModOtch module;
    module.ApTSpis.open();
    xbase::Table& spis = module.ApTSpis.table();
    for (module.spisFirst(); !spis.eof(); module.spisNext()) {
        if (spis.asBool(u"NO_ESN")) {
            continue;
        }
        // No person is passed to the call, so it belongs inside the walk, once per row; the record
        // starts empty each time so that nothing carries over from the person before.
        TRecOneMesESN r{};
        ::OneMenAllMesESN(6, 1, r);
        // Kopecks stay in the sum: one test turns the total into rubles only at the end, the other
        // compares it with two decimals.
        total += r[EsnRec::PeriodPfrBase];
    }
    // Closing goes in the reverse order of opening: the person table, the ESN base, then the data
    // module.
    module.ApTSpis.close();
    ::CloseBaseForESN();
    ::MeltaDataModDestroy();
    return total;
}

// An empty cell counts as 0, and so does text that isn't a plain whole number, such as "1 234".
qint64 num(const QString& s) {
    return s.isEmpty() ? 0 : s.toLongLong();
}

}  // namespace

TEST(PfRun, AdvancePaymentFormAgreesWithTheLibrary) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    StartReportProgram(test::ProgramFolder());
    QStringList names;
    // d1 to d20 form four rows of five: the period, its last quarter, then the three months of
    // that quarter.
    for (int n = 1; n <= 20; ++n) {
        names << QStringLiteral("d%1").arg(n);
    }
    names << QStringLiteral("sbase9") << QStringLiteral("mesc") << QStringLiteral("Str115")
          << QStringLiteral("Memo1372") << QStringLiteral("Memo1373") << QStringLiteral("Memo1376");
    PlanResult r;
    const QMap<QString, QString> v = runForm(PfForm::AvPf, names, &r);
    ASSERT_EQ(r.previews, 1);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(v.value(QStringLiteral("mesc")), QStringLiteral("6 месяцев"));
    // The page count is spread over three memos, so 5 pages must read "005" when they are joined.
    const QString pages = v.value(QStringLiteral("pages")).rightJustified(3, QLatin1Char('0'));
    EXPECT_EQ(v.value(QStringLiteral("Memo1372")) + v.value(QStringLiteral("Memo1373")) +
                  v.value(QStringLiteral("Memo1376")),
              pages);
    // The sample's settings lack the head's and accountant's INN: their sheets are shown.
    EXPECT_EQ(v.value(QStringLiteral("pages")), QString::number(5 + int(bPageRuk) + int(bPageBuh)));
    EXPECT_EQ(num(v.value(QStringLiteral("d1"))), CurrToRub(libraryBase()));
    // Without this, a missing d1 and an empty library total would agree as 0 and 0.
    EXPECT_NE(num(v.value(QStringLiteral("d1"))), 0);
    // For k = 3, first is 11 and d12 must equal d13 + d14 + d15. Row 2 needs no check of its own:
    // it follows from rows 3 and 4 and the column sums below.
    for (int k : {1, 3, 4}) {
        const int first = (k - 1) * 5 + 1;
        EXPECT_EQ(num(v.value(QStringLiteral("d%1").arg(first + 1))),
                  num(v.value(QStringLiteral("d%1").arg(first + 2))) +
                      num(v.value(QStringLiteral("d%1").arg(first + 3))) +
                      num(v.value(QStringLiteral("d%1").arg(first + 4))))
            << "quarter of group " << k;
    }
    // Row 2 is the sum of rows 3 and 4 in each column; for j = 1, d7 = d12 + d17.
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(num(v.value(QStringLiteral("d%1").arg(6 + j))),
                  num(v.value(QStringLiteral("d%1").arg(11 + j))) +
                      num(v.value(QStringLiteral("d%1").arg(16 + j))));
    }
    // Str115 holds only the last digit of d13: 1950 would give "0".
    const qint64 d13 = num(v.value(QStringLiteral("d13")));
    EXPECT_EQ(v.value(QStringLiteral("Str115")), QString::number(d13 % 10));
}

TEST(PfRun, SimpleFormKeepsKopecksOfTheSameBase) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    StartReportProgram(test::ProgramFolder());
    PlanResult r;
    // The comparison is of texts, so the two decimals must match as well as the amount.
    const QMap<QString, QString> v = runForm(PfForm::AvPfN, {QStringLiteral("d1")}, &r);
    ASSERT_EQ(r.previews, 1);
    EXPECT_EQ(v.value(QStringLiteral("d1")), libraryBase().toString(2));
}
