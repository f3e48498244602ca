/*
 * Drives RunReportPlan and some report entries with modal windows answered in code, and checks
 * which persons are visited, what is prepared, shown and stored, and what is cleaned up
 * afterwards. ModalAnswers passes windows to a handler, which tells conditions, preview, cell
 * editor and file dialog apart by type and mostly posts its click or rejection to the event loop.
 * FakeForm records the persons it is given and keeps a pointer to the report, so that handlers can
 * inspect it during the run. In several tests SpisGoTo(1) is the probe for the library: it must
 * return false once the run has detached it.
 */
#include "Fixture.h"
#include "HostProcess.h"
#include "reports/common/EntryRun.h"
#include "reports/frame/common/FrameFixture.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/sys/Paths.h"
#include "platform/ui/LookupCombo.h"
#include "reports/esn/ListInval.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ReportPlan.h"
#include "reports/frame/ReportRun.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/TForm1.h"
#include "reports/frame/TForm2.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/frame/TFormYslov.h"
#include "reports/frame/TypedValues.h"
#include "reports/frame/VarOtch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>

using namespace melta;
using test::FirstTime;
using test::ModalAnswers;

namespace {

// A form whose figures are the record numbers it was given.
class FakeForm : public ReportForm {
public:
    explicit FakeForm(EditableForm form = EditableForm::None,
                      QByteArray xml = test::cellsTemplateXml())
        : form_(form), xml_(std::move(xml)) {}

    ConditionGroups conditions() const override { return {true, true, true, false, true}; }
    EditableForm editableForm() const override { return form_; }
    QString templateName() const override { return QStringLiteral("frAV_ESN"); }
    bool loadTemplate(report::Template& t, QString* error) override {
        return t.loadXml(xml_, error);
    }
    // Both switches take effect before the walk starts. The cancel click is posted rather than
    // made here, so it arrives while the loop is already running, as a user's click would.
    void beforeLoop(TDModOtch& module) override {
        if (cancelAtStart) {
            // "Отмена" of the host form, pressed as soon as the loop lets windows run.
            QTimer::singleShot(0, [] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* host = qobject_cast<TForm1*>(w); host && host->isVisible()) {
                        host->ButtonEsc->click();
                    }
                }
            });
        }
        if (unselectable > 0) {
            // The library refuses this one card.
            module.onSpisScroll = [real = module.onSpisScroll, no = unselectable](int recNo) {
                return recNo != no && real(recNo);
            };
        }
    }
    // The record number is noted before askLibrary runs, so a person whose library call fails is
    // counted too. The library failure test relies on this when it expects exactly one person.
    void person(TDModOtch& module) override {
        persons << static_cast<int>(module.ApTSpis.table().recNo());
        if (askLibrary) {
            askLibrary();
        }
    }
    // a1 shows the number of persons walked, which lets a test tell a computed value from a typed
    // one. The other names are set to empty text because the template refers to them, and a memo
    // with an unknown name makes the report fail. The data set must be called Inval, as in the
    // template's masterData band.
    void writeVariables(report::Report& r) override {
        report = &r;
        r.variables().set(QStringLiteral("a1"), QString::number(persons.size()));
        r.variables().set(QStringLiteral("b1"), QString());
        for (const char* name : {"plain", "sInvDoxGod", "sInvDoxMes1"}) {
            r.variables().set(QString::fromLatin1(name), QString());
        }
        r.addDataSet(QStringLiteral("Inval"), &inval);
    }

    bool cancelAtStart = false;
    // The record number to refuse; 0 refuses nobody.
    int unselectable = 0;
    std::function<void()> askLibrary;  // a figure the form asks of the library per person
    QList<int> persons;
    // Not owned, and null until writeVariables is called. Handlers may follow it from the first
    // preview on, but not while the conditions are being asked.
    report::Report* report = nullptr;

private:
    EditableForm form_;
    QByteArray xml_;
    // The list and the variables are declared before inval because members are constructed in
    // order of declaration and inval takes both in its initializer. The list is left empty, so the
    // data band has no disabled persons to show.
    QList<TRecInval> list_;
    report::Variables noVars_;
    InvalDataSet inval{list_, noVars_};
};

void prepareFolder(const QString& folder) {
    test::CreateValueTables(folder);
}

void startInFolder() {
    StartReportProgram(test::ProgramFolder());
}

// Opens a data module of its own, apart from the one the run used. The result is the table's
// record count, not the number of rows walked; the walk is made only when a list is passed, and
// appends the record numbers in the table's current order.
int spisRows(QList<int>* live = nullptr) {
    TDModOtch module;
    module.ApTSpis.open();
    xbase::Table& t = module.ApTSpis.table();
    for (t.first(); live && !t.eof(); t.skip()) {
        *live << static_cast<int>(t.recNo());
    }
    return static_cast<int>(t.recordCount());
}

// Compared as a whole with the messages shown, so it must match the plan's text exactly.
const QString kBuildError = QStringLiteral("Ошибка при построении отчета.");

// Accepts the report conditions and refuses the electronic-file dialog, noting it was shown.
std::function<void(QWidget*)> acceptConditionsRefuseFile(bool& fileDialogShown) {
    // The flag is captured by reference and must outlive the returned handler. FirstTime keeps a
    // window from being answered twice. The click on OK is posted with the dialog as context, so
    // Qt drops it if the dialog is gone by then.
    return [&fileDialogShown](QWidget* w) {
        if (!FirstTime(w)) {
            return;
        }
        if (auto* d = qobject_cast<frame::TFormYslov*>(w)) {
            QTimer::singleShot(0, d, [d] { d->ButtonOKClick(); });
        } else if (qobject_cast<frame::TFormSelectProg*>(w)) {
            fileDialogShown = true;
            static_cast<QDialog*>(w)->reject();
        }
    };
}

}  // namespace

TEST(Plan, WalksThePersonsOfTheChosenFilterWithProgressOverAllRows) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startInFolder();
    // Item 3 takes everyone, item 2 the card picked in the person box. Row 4 is set in both
    // rounds, so the first round also shows that the box has no effect when everyone is chosen.
    for (int item : {3, 2}) {
        FakeForm form;
        ModalAnswers answers([item](QWidget* w) {
            if (!FirstTime(w)) {
                return;
            }
            if (auto* d = qobject_cast<frame::TFormYslov*>(w)) {
                d->RadioGroupFilSpis->setItemIndex(item);
                d->RadioGroupFilSpis->RxDBLookComboSpis->setRow(4);
                QTimer::singleShot(0, d, [d] { d->ButtonOKClick(); });
            } else if (auto* p = qobject_cast<report::PreviewWindow*>(w)) {
                QTimer::singleShot(0, p, [p] { p->reject(); });
            }
        });
        const PlanResult r = RunReportPlan(form);
        QList<int> live;
        // Read after the run, when the order of the table is the one the run walked. The progress
        // maximum is compared with the full record count even when a single person is visited.
        const int rows = spisRows(&live);
        EXPECT_TRUE(r.libraryOpened);
        EXPECT_TRUE(r.conditionsAccepted);
        EXPECT_EQ(r.progressMaximum, rows);
        EXPECT_EQ(r.previews, 1);
        EXPECT_TRUE(answers.messages().isEmpty()) << answers.messages().join('|').toStdString();
        if (item == 3) {
            EXPECT_EQ(r.visited, live);
            EXPECT_EQ(CurFilSpis, QStringLiteral("1=1"));
        } else {
            ASSERT_EQ(r.visited.size(), 1);
            // Rows of the box count from 0, so row 4 is the fifth record of the walk.
            EXPECT_EQ(r.visited[0], live[4]) << CurFilSpis.toStdString();
            EXPECT_TRUE(CurFilSpis.startsWith(QStringLiteral("TRIM(UNIC)==\"")));
        }
        EXPECT_EQ(form.persons, r.visited);
    }
    EXPECT_FALSE(::SpisGoTo(1)) << "the library is detached after the run";
}

TEST(Plan, CancelBeforeTheFirstPersonShowsNothing) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startInFolder();
    FakeForm form(EditableForm::AvEsn);
    // The form presses the host's cancel button from beforeLoop, so the cancellation must be
    // noticed before a person is handed over.
    form.cancelAtStart = true;
    ModalAnswers answers([](QWidget* w) {
        if (auto* d = qobject_cast<frame::TFormYslov*>(w); d && FirstTime(w)) {
            QTimer::singleShot(0, d, [d] { d->ButtonOKClick(); });
        }
    });
    const PlanResult r = RunReportPlan(form);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.visited.isEmpty());
    EXPECT_EQ(r.preparations, 0);
    EXPECT_EQ(r.previews, 0);
    // Both flags are shared globals; one left set would carry over into the next run.
    EXPECT_FALSE(bOtchCancel);
    EXPECT_FALSE(bOtchESN) << "the form flag is cleared at the end";
    EXPECT_TRUE(answers.messages().isEmpty());
}

TEST(Plan, CancelledConditionsLeaveMeltaIniAsItWas) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startInFolder();
    QFile ini(sys::resolvePath(QStringLiteral("MELTA.INI")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray before = ini.readAll();
    // Closed so that the run can use the file and the same QFile can be opened again below; open
    // fails on a file that is already open.
    ini.close();
    FakeForm form(EditableForm::AvEsn);
    ModalAnswers answers([](QWidget* w) {
        if (auto* d = qobject_cast<frame::TFormYslov*>(w); d && FirstTime(w)) {
            // Two conditions are changed before the dialog is rejected, so a dialog that stored
            // its settings as they were edited would alter the bytes compared below.
            d->RadioGroupFilSpis->setItemIndex(1);
            d->SpinEditMes2->setValue(3);
            QTimer::singleShot(0, d, [d] { d->reject(); });
        }
    });
    const PlanResult r = RunReportPlan(form);
    EXPECT_FALSE(r.conditionsAccepted);
    EXPECT_EQ(r.previews, 0);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), before);
    EXPECT_FALSE(::SpisGoTo(1));
}

TEST(Plan, TwoCellEditsPrepareTheReportThreeTimes) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startInFolder();
    FakeForm form(EditableForm::AvEsn);
    int previews = 0;
    bool fileDialogShown = false;
    bool runReportSeen = false;
    QString innSeen;
    QStringList shownValues;
    ModalAnswers answers([&](QWidget* w) {
        if (!FirstTime(w)) {
            return;
        }
        if (auto* d = qobject_cast<frame::TFormYslov*>(w)) {
            d->RadioGroupFilSpis->setItemIndex(3);
            QTimer::singleShot(0, d, [d] { d->ButtonOKClick(); });
        } else if (auto* p = qobject_cast<report::PreviewWindow*>(w)) {
            const report::PreparedReport& prepared = form.report->prepared();
            // Taken when a preview comes up, so the list holds one entry per preparation shown:
            // the figure of a1, a slash, then b1.
            shownValues << prepared.value(QStringLiteral("a1")) + QLatin1Char('/') +
                               prepared.value(QStringLiteral("b1"));
            const char* cells[] = {"a1", "b1"};
            // The first preview gets a click on a1, the second on b1, and the third is closed.
            // Each click opens the value editor, and accepting it brings the report up again.
            if (previews < 2) {
                const report::ObjectRef ref = prepared.find(QString::fromLatin1(cells[previews]));
                QTimer::singleShot(0, p, [p, ref] { p->onObjectClick(ref); });
            } else {
                QTimer::singleShot(0, p, [p] { p->reject(); });
            }
            // Counted before the posted click runs, so the value editor sees 1 after the click on
            // a1 and 2 after the click on b1. The choice between 555 and 666 depends on this
            // order.
            ++previews;
        } else if (auto* v = qobject_cast<TForm2*>(w)) {
            v->Edit1->setText(previews == 1 ? QStringLiteral("555") : QStringLiteral("666"));
            QTimer::singleShot(0, v, [v] { v->Button2->click(); });
        } else if (auto* f = qobject_cast<frame::TFormSelectProg*>(w)) {
            fileDialogShown = true;
            // What the file writers read: the run's report and the organisation's row.
            runReportSeen = RunReport() == form.report;
            // The INN has to be read while the dialog is open, because the run's report is no
            // longer available once the plan returns. A missing organisation row leaves the text
            // empty and fails the check.
            innSeen = RunFirma() ? RunFirma()->asString(u"INN").trimmed() : QString();
            QTimer::singleShot(0, f, [f] { f->reject(); });
        }
    });
    const PlanResult r = RunReportPlan(form);
    EXPECT_TRUE(runReportSeen);
    EXPECT_FALSE(innSeen.isEmpty());
    EXPECT_EQ(RunReport(), nullptr);
    EXPECT_EQ(r.preparations, 3);
    EXPECT_EQ(r.previews, 3);
    const QString count = QString::number(form.persons.size());
    // The typed 555 takes the place of the person count and is still there in the third preview,
    // next to the 666 typed last.
    EXPECT_EQ(shownValues, (QStringList{count + "/", "555/", "555/666"}));
    // The colour of the cell decides the table: yellow a1 goes to the form's own table, aqua b1 to
    // the common one. Comparing whole tables also shows that neither value was written to both.
    EXPECT_EQ(test::ReadValueTable(ValueTablePath(ValueTableKind::AvEsn)),
              (test::ValueRows{{"a1", "555"}}));
    EXPECT_EQ(test::ReadValueTable(ValueTablePath(ValueTableKind::AvAll)),
              (test::ValueRows{{"b1", "666"}}));
    EXPECT_TRUE(fileDialogShown) << "offered for the form built in this run";
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.messages().join('|').toStdString();
}

// After a cell of the second page is edited, the report shown again opens on that page.
TEST(Plan, EditedCellKeepsThePageShown) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startInFolder();
    QByteArray xml = test::cellsTemplateXml();
    // Puts a page in front of the template's own, so that a1 lies on the page with index 1 and a
    // return to the first page can be noticed.
    xml.replace("<page name=\"p1\">",
                "<page name=\"p0\"><band kind=\"reportTitle\" name=\"First\" height=\"20\">"
                "<memo name=\"first\" x=\"10\" y=\"0\" width=\"100\" height=\"20\">first</memo>"
                "</band></page><page name=\"p1\">");
    FakeForm form(EditableForm::AvEsn, xml);
    QList<int> pagesShown;
    ModalAnswers answers([&](QWidget* w) {
        if (!FirstTime(w)) {
            return;
        }
        if (auto* d = qobject_cast<frame::TFormYslov*>(w)) {
            d->RadioGroupFilSpis->setItemIndex(3);
            QTimer::singleShot(0, d, [d] { d->ButtonOKClick(); });
        } else if (auto* p = qobject_cast<report::PreviewWindow*>(w)) {
            // The page is noted before the handler changes it, so the list holds the page each
            // preview opened on: 0 for the first, 1 for the one after the edit.
            pagesShown << p->currentPage();
            if (pagesShown.size() == 1) {
                p->setCurrentPage(1);
                const report::ObjectRef ref = form.report->prepared().find(QStringLiteral("a1"));
                QTimer::singleShot(0, p, [p, ref] { p->onObjectClick(ref); });
            } else {
                QTimer::singleShot(0, p, [p] { p->reject(); });
            }
        } else if (auto* v = qobject_cast<TForm2*>(w)) {
            v->Edit1->setText(QStringLiteral("555"));
            QTimer::singleShot(0, v, [v] { v->Button2->click(); });
        } else if (auto* f = qobject_cast<frame::TFormSelectProg*>(w)) {
            QTimer::singleShot(0, f, [f] { f->reject(); });
        }
    });
    RunReportPlan(form);
    EXPECT_EQ(pagesShown, (QList<int>{0, 1}));
}

TEST(Plan, FailingTemplateIsReportedOnceAndTheLibraryDetached) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startInFolder();
    // Two kinds of failure: the first template has a band kind that does not exist, the second is
    // well formed but its memo names a variable the form never sets. Both must end in the same
    // single message.
    for (const QByteArray& xml :
         {QByteArrayLiteral("<report><page><band kind=\"nonsense\"/></page></report>"),
          QByteArrayLiteral("<report name=\"x\"><page name=\"p\"><band kind=\"reportTitle\" "
                            "name=\"T\" height=\"20\"><memo name=\"m\" x=\"0\" y=\"0\" "
                            "width=\"10\" height=\"10\">[unknownName]</memo></band></page>"
                            "</report>")}) {
        FakeForm form(EditableForm::AvEsn, xml);
        bool fileDialogShown = false;
        ModalAnswers answers(acceptConditionsRefuseFile(fileDialogShown));
        const PlanResult r = RunReportPlan(form);
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(answers.messages(), QStringList{kBuildError});
        EXPECT_EQ(r.previews, 0);
        EXPECT_FALSE(fileDialogShown) << "no file for a form that was not built";
        EXPECT_FALSE(::SpisGoTo(1));
    }
}

// A failure inside the library is the engine's message, then the plan's own: no preview and
// no file are made from the figures.
TEST(Plan, LibraryFailureEndsTheFormWithItsMessageAndNoPreview) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startInFolder();
    FakeForm form(EditableForm::AvEsn);
    // The unclosed bracket makes the expression unreadable to the library. The same text is looked
    // for in the first message, which ties the message to this call.
    form.askLibrary = [] {
        Money ins, fund;
        ::NachPFRGod(QStringLiteral("SURNAME = ("), ins, fund);
    };
    bool fileDialogShown = false;
    ModalAnswers answers(acceptConditionsRefuseFile(fileDialogShown));
    const PlanResult r = RunReportPlan(form);
    EXPECT_TRUE(r.failed);
    ASSERT_EQ(answers.messages().size(), 2) << answers.messages().join('|').toStdString();
    EXPECT_TRUE(answers.messages()[0].contains(QStringLiteral("SURNAME = (")));
    EXPECT_EQ(answers.messages()[1], kBuildError);
    EXPECT_EQ(form.persons.size(), 1) << "the walk stops at the first failure";
    EXPECT_EQ(r.preparations, 0);
    EXPECT_EQ(r.previews, 0);
    EXPECT_FALSE(fileDialogShown);
}

// [Main] sFilSpis in none of the dialogs' forms is refused with the key and the value, and
// the run makes no report over persons the user did not choose.
TEST(Plan, HostileStoredPersonFilterIsRefused) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startInFolder();
    // The last value begins like the filter of a single card, TRIM(UNIC)==", and then widens it to
    // everyone. It is refused only if the whole text is compared, not just its beginning.
    for (const char* text :
         {"UPPER(SURNAME) = \"ИВАНОВ\"", "SHOP = \"5", "PAROL = 1", "TRIM(UNIC)==\"1\" .OR. 1=1"}) {
        const QString value = QString::fromUtf8(text);
        // With the conditions already confirmed, the test stands in for the entry and attaches the
        // library itself. It must therefore also release it at the end of each round, before the
        // next one attaches it again.
        ASSERT_TRUE(::MeltaDataModCreat());
        bYslovOk = true;  // the conditions were asked by the entry
        ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sFilSpis"), value);
        FakeForm form;
        ModalAnswers answers;
        PlanOptions options;
        // Makes the plan go straight to the stored filter instead of asking for the conditions,
        // which would replace the value under test.
        options.conditionsConfirmed = true;
        const PlanResult r = RunReportPlan(form, options);
        EXPECT_TRUE(r.filterRefused) << text;
        EXPECT_EQ(answers.messages(), QStringList{PersonFilter::refusedMessage(value)});
        EXPECT_TRUE(r.visited.isEmpty());
        EXPECT_EQ(r.previews, 0);
        ::MeltaDataModDestroy();
    }
}

TEST(Plan, TablesTheLibraryCannotOpenEndTheRunWithItsMessage) {
    MELTA_IN_PROGRAM_FOLDER([](const QString& folder) {
        prepareFolder(folder);
        // The key has to be in the folder's settings before the program starts, so it is written
        // during preparation. With it the library fails to open, and the run must stop before the
        // conditions are asked.
        test::SetIniKey(folder, QStringLiteral("OtchGod"), QStringLiteral("12"));
    });
    startInFolder();
    FakeForm form(EditableForm::AvEsn);
    ModalAnswers answers;
    const PlanResult r = RunReportPlan(form);
    EXPECT_FALSE(r.libraryOpened);
    EXPECT_FALSE(r.conditionsAccepted);
    EXPECT_EQ(answers.messages().size(), 1);
    EXPECT_EQ(r.previews, 0);
}

// "Печать" of an editable form: the report is prepared once more for the printer, without
// highlight colours, and the print dialog comes up over that preview.
TEST(Plan, PrintPreparesAgainWithoutHighlightColours) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startInFolder();
    FakeForm form(EditableForm::AvEsn);
    int previews = 0;
    QList<report::Bgr> fills;
    bool printFlagWhilePrinting = false;
    int otherDialogs = 0;
    ModalAnswers answers([&](QWidget* w) {
        if (!FirstTime(w)) {
            return;
        }
        if (auto* d = qobject_cast<frame::TFormYslov*>(w)) {
            QTimer::singleShot(0, d, [d] { d->ButtonOKClick(); });
        } else if (auto* p = qobject_cast<report::PreviewWindow*>(w)) {
            const report::PreparedReport& prepared = form.report->prepared();
            // The fill of a1 is noted once per preview: yellow in the one for editing, no colour
            // in the one prepared for the printer.
            fills << prepared.object(prepared.find(QStringLiteral("a1")))->fill;
            // Only the first preview asks for printing; the second is closed, otherwise each print
            // would bring up a further preview.
            if (previews++ == 0) {
                QTimer::singleShot(0, p, [p] { p->onPrint(); });
            } else {
                QTimer::singleShot(0, p, [p] { p->reject(); });
            }
        } else if (auto* f = qobject_cast<frame::TFormSelectProg*>(w)) {
            // This test has to come before the one for QDialog below, because the file dialog is a
            // QDialog too and would be counted as the print dialog.
            QTimer::singleShot(0, f, [f] { f->reject(); });
        } else if (auto* other = qobject_cast<QDialog*>(w)) {
            // The print dialog, over the second preview.
            ++otherDialogs;
            // Sampled while the print dialog is open, since the flag must be cleared again by the
            // time the plan returns.
            printFlagWhilePrinting = bOtchPrint;
            QTimer::singleShot(0, other, [other] { other->reject(); });
        }
    });
    const PlanResult r = RunReportPlan(form);
    EXPECT_EQ(r.preparations, 2);
    EXPECT_EQ(fills, (QList<report::Bgr>{report::kYellow, report::kNoColor}));
    EXPECT_EQ(otherDialogs, 1);
    EXPECT_TRUE(printFlagWhilePrinting);
    EXPECT_FALSE(bOtchPrint);
}

// An exception inside the FSS-4 report still frees the data module and detaches the library.
TEST(Plan, FssWrapperDetachesTheLibraryWhenTheReportFails) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startInFolder();
    bool attached = false;
    // Puts a failing report in place of the real one, so that the wrapper's cleanup is reached
    // through an exception.
    SetReportEntry(QStringLiteral("ReportFss4"), [&](int) {
        // Noted before the throw. Without this proof that the library was attached, the false
        // expected after the wrapper would say nothing about detaching.
        attached = ::SpisGoTo(1);
        throw std::runtime_error("report failed");
    });
    EXPECT_THROW(ReportFss4Wrap(), std::runtime_error);
    EXPECT_TRUE(attached);
    EXPECT_FALSE(::SpisGoTo(1));
}

TEST(Plan, APersonTheLibraryCannotSelectIsSkippedAndNamed) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startInFolder();
    FakeForm form;
    form.unselectable = 3;
    ModalAnswers answers([](QWidget* w) {
        if (!FirstTime(w)) {
            return;
        }
        if (auto* d = qobject_cast<frame::TFormYslov*>(w)) {
            d->RadioGroupFilSpis->setItemIndex(3);
            QTimer::singleShot(0, d, [d] { d->ButtonOKClick(); });
        } else if (auto* p = qobject_cast<report::PreviewWindow*>(w)) {
            QTimer::singleShot(0, p, [p] { p->reject(); });
        }
    });
    const PlanResult r = RunReportPlan(form);
    QList<int> expected;
    spisRows(&expected);  // in the order of the index the run has built
    // removeOne takes a value, not a position: it drops record number 3, wherever the index has
    // put it.
    expected.removeOne(3);
    EXPECT_EQ(r.visited, expected);
    ASSERT_EQ(r.skipped.size(), 1);
    ASSERT_EQ(answers.messages().size(), 1);
    // The skipped person must be named in the one message shown, so the user knows whose figures
    // are absent from the report.
    EXPECT_TRUE(answers.messages()[0].contains(r.skipped[0]))
        << answers.messages()[0].toStdString();
    EXPECT_EQ(r.previews, 1) << "the others are still reported";
}

// DECLESN: conditions without the period, then the declaration's own entry.
TEST(Plan, DeclarationEntryAsksItsConditionsThenRunsTheForm) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    startInFolder();
    // Both flags start with the opposite of what is expected, so the test fails if the conditions
    // dialog never comes up.
    bool periodShown = true;
    bool regressionShown = false;
    ModalAnswers answers([&](QWidget* w) {
        if (auto* d = qobject_cast<frame::TFormYslov*>(w); d && FirstTime(w)) {
            // isVisibleTo asks whether the group would be seen if the dialog were shown, so the
            // answer does not depend on the dialog being on screen yet.
            periodShown = d->GroupBox2->isVisibleTo(d);
            regressionShown = d->GroupBoxRegr->isVisibleTo(d);
            QTimer::singleShot(0, d, [d] { d->ButtonOKClick(); });
        }
    });
    RunDeclEsn();
    EXPECT_FALSE(periodShown);
    EXPECT_TRUE(regressionShown);
    // No ReportDeclEsn entry is set in this test, so the message that it is not built proves that
    // the run got past the conditions and looked for that entry by name.
    EXPECT_EQ(answers.messages(), QStringList{NotBuiltMessage(QStringLiteral("ReportDeclEsn"))});
    EXPECT_FALSE(::SpisGoTo(1));
}
