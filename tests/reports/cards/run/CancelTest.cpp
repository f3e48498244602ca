// "Отмена" in the person loops of the sorted ESN statement and of the summary card: the run
// ends showing nothing and saving nothing, without a message.
#include "Fixture.h"
#include "HostProcess.h"
#include "reports/common/EntryRun.h"

#include "core/CommVar.h"
#include "reports/cards/ReportKartEsn.h"
#include "reports/cards/ReportVspom.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/TForm1.h"
#include "reports/frame/TFormYslov.h"
#include "reports/frame/VarOtch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace melta;

namespace {

// Handed to the program-folder macro, which takes it as the folder's setup step; both tests use
// the same setting.
void prepare(const QString& folder) {
    test::SetIniKey(folder, QStringLiteral("sFilSpis"), QStringLiteral("1=1"));
}

// Presses "Отмена" as soon as a person loop shows its progress window.
class CancelPress {
public:
    CancelPress() {
        timer_.setInterval(0);
        // A zero interval fires whenever the event loop gets a turn, so the button is pressed
        // during the loop's own event processing. The timer stops only after a visible TForm1 was
        // found; until then it keeps polling.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* host = qobject_cast<TForm1*>(top); host && host->isVisible()) {
                    host->ButtonEsc->click();
                    timer_.stop();
                }
            }
        });
    }
    void start() { timer_.start(); }

private:
    QTimer timer_;
};

// Runs the entry and checks that it ended silently. The conditions handler starts the press last,
// just before the dialog is accepted, so the poll is running when the person loop opens its
// window. An entry that shows no condition dialog must start the press itself.
void expectNothingShown(const std::function<void()>& entry, CancelPress& press) {
    int previews = 0;
    test::EntryAnswers answers;
    answers.conditions = [&press](frame::TFormYslov* d) {
        d->RadioGroupFilSpis->setItemIndex(3);
        d->SortIncome->setChecked(true);
        press.start();
    };
    answers.preview = [&previews](report::PreviewWindow*) {
        ++previews;
        return true;
    };
    const test::EntryRun run = test::RunEntry(entry, answers);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    EXPECT_EQ(previews, 0);
    // The cancel flag must be down again after the run, or it would still be set for whatever runs
    // next.
    EXPECT_FALSE(bOtchCancel);
}

}  // namespace

TEST(CardsCancel, SortedStatementShowsNothing) {
    MELTA_IN_PROGRAM_FOLDER(prepare);
    StartReportProgram(test::ProgramFolder());
    CancelPress press;
    // A cancelled run still returns true, so the result alone does not tell a cancel from a
    // finished report.
    expectNothingShown([] { EXPECT_TRUE(ReportVspom()); }, press);
    EXPECT_FALSE(QFile::exists(sPathProg + QStringLiteral("vspom.frp")));
}

TEST(CardsCancel, SummaryCardShowsNothing) {
    MELTA_IN_PROGRAM_FOLDER(prepare);
    StartReportProgram(test::ProgramFolder());
    CancelPress press;
    expectNothingShown(
        [&press] {
            press.start();  // no conditions: the loop comes first
            ReportKartEsnAll();
        },
        press);
}
