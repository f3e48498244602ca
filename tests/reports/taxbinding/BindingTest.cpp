/*
 * Runs a made-up ESN advance-payment report through the report plan and checks the electronic tax
 * file that the registered writers make of it. The fake form supplies the template, the variables
 * and the list of disabled persons, runForm answers the dialogs in the user's place, and the tests
 * read the result back from disk. StartReportProgram and RegisterTaxFileWriters have to come
 * before a run. Two further tests need no run: they check how disabled persons and the firm's row
 * are turned into plain records.
 */
#include "HostProcess.h"
#include "reports/common/ConfirmationAnswer.h"
#include "reports/common/EntryRun.h"
#include "reports/common/TaxFile.h"
#include "reports/frame/common/FrameFixture.h"

#include "core/CommVar.h"
#include "platform/report/Report.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "reports/esn/ListInval.h"
#include "reports/frame/GniWriters.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/ReportPlan.h"
#include "reports/frame/TCloseMesForm.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/frame/TFormYslov.h"
#include "reports/frame/VarOtch.h"
#include "reports/taxfiles/TaxFileBinding.h"
#include "reports/taxfiles/TaxFormNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

using namespace melta;
using test::ModalAnswers;

namespace {

// A template with every object the ESN advance-payment writer reads; "sv1314" holds "44".
QByteArray avEsnTemplateXml() {
    // The memos are made from the list that NamesOfTaxForm returns, so a name added there appears
    // in this template by itself.
    QByteArray xml = R"(<report name="frAV_ESN"><page name="p1">
<band kind="reportTitle" name="Title" height="40">
)";
    for (const QString& name : NamesOfTaxForm(TaxForm::AvEsn).objects) {
        const QString text = name == QStringLiteral("sv1314") ? QStringLiteral("44") : QString();
        xml += QStringLiteral(R"(<memo name="%1" x="0" y="0" width="10" height="10">%2</memo>)")
                   .arg(name, text)
                   .toUtf8();
        xml += '\n';
    }
    xml += "</band></page></report>";
    return xml;
}

// The ESN advance-payment form with one line figure and one disabled person.
class FakeAvEsnForm : public ReportForm {
public:
    // With EditableForm::None the same form stands for one that has no tax file to offer.
    explicit FakeAvEsnForm(EditableForm form = EditableForm::AvEsn) : form_(form) {}

    ConditionGroups conditions() const override { return {true, true, true, false, true}; }
    EditableForm editableForm() const override { return form_; }
    QString templateName() const override { return QStringLiteral("frAV_ESN"); }
    // The template is loaded from memory, so the test's program folder needs no template file.
    bool loadTemplate(report::Template& t, QString* error) override {
        return t.loadXml(avEsnTemplateXml(), error);
    }
    void beforeLoop(TDModOtch&) override {
        // ListInval is a global list, so persons left in it by an earlier run would otherwise get
        // into this one's file.
        ListInval.clear();
        TRecInval p;
        p.Fio = QStringLiteral("Иванов Иван Иванович");
        p.NomSprav = QStringLiteral("МСЭ-123");
        p.DateSprav = QDate(2004, 5, 6);
        p.GroupInv = 2;
        p.DoxGod = 12000;
        ListInval << p;
    }
    // The cards add nothing: the figures are set in writeVariables, so the expected lines do not
    // depend on the people in the tables.
    void person(TDModOtch&) override {}
    void writeVariables(report::Report& r) override {
        // The names are first set empty and the few figures come after; the other way round the
        // loop would wipe them. The b1 below is the 1500 that the tests look for under
        // П000020010004.
        for (const QString& name : NamesOfTaxForm(TaxForm::AvEsn).variables) {
            r.variables().set(name, QString());
        }
        r.variables().set(QStringLiteral("KatNp1"), QStringLiteral("0"));
        r.variables().set(QStringLiteral("KatNp2"), QStringLiteral("1"));
        r.variables().set(QStringLiteral("TipOr1"), QStringLiteral("V"));
        r.variables().set(QStringLiteral("b1"), QStringLiteral("1500"));
        r.variables().set(QStringLiteral("sInvDoxGod"), QStringLiteral("12000"));
    }

private:
    EditableForm form_;
};

void prepareFolder(const QString& folder) {
    test::CreateValueTables(folder);
}

// The file's lines as text, CR LF ends, code page 866.
QStringList fileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the caller goes on with an empty list.
        ADD_FAILURE() << "no file " << path.toStdString();
        return {};
    }
    // A closing CR LF leaves an empty last entry, while a text without one, such as "old", gives a
    // single entry.
    return text::fromOem(file.readAll()).split(QStringLiteral("\r\n"));
}

bool hasLine(const QStringList& lines, const QString& line) {
    return lines.contains(line);
}

// The folder chosen in the electronic-file dialog, then "ОК".
void chooseFolderAndWrite(frame::TFormSelectProg* f, const QString& target) {
    // A refused folder ends the helper here, with the failure recorded and OK not pressed.
    ASSERT_TRUE(f->FolderChosen(target));
    f->ButtonOKClick();
}

// Runs the form for all persons; the preview is closed, the electronic-file dialog handed to
// file and the text of the closing message kept in written.
test::EntryRun runForm(ReportForm& form, const test::FileAnswer& file, QString* written,
                       PlanResult* result = nullptr) {
    test::EntryAnswers answers;
    answers.conditions = [](frame::TFormYslov* d) { d->RadioGroupFilSpis->setItemIndex(3); };
    answers.file = file;
    answers.other = [written](QWidget* w) {
        if (auto* c = qobject_cast<frame::TCloseMesForm*>(w)) {
            *written = c->LabMessage->text();
            // The text is taken at once but the closing waits for the event loop, so the window is
            // not rejected from inside the call that reports it. The timer is bound to c and does
            // nothing if c has gone by then.
            QTimer::singleShot(0, c, [c] { c->reject(); });
        }
    };
    return test::RunEntry(
        [&] {
            const PlanResult r = RunReportPlan(form);
            if (result != nullptr) {
                *result = r;
            }
        },
        answers);
}

}  // namespace

TEST(TaxFileBinding, AdvanceEsnFileGoesToTheChosenFolderWithTheReportFigures) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    StartReportProgram(test::ProgramFolder());
    RegisterTaxFileWriters();
    const QString target = test::TaxFileFolder();
    FakeAvEsnForm form;
    QString written;
    PlanResult r;
    const test::EntryRun run = runForm(
        form,
        [&](frame::TFormSelectProg* f) {
            chooseFolderAndWrite(f, target);
            return true;
        },
        &written, &r);
    ASSERT_TRUE(run.offered);
    EXPECT_FALSE(r.failed);

    const QString name = test::TaxFileName();
    const QString path = target + QLatin1Char('/') + name;
    const QStringList lines = fileLines(path);
    // A line is code, colon and value: b1 from writeVariables arrives as 1500, and sv1314 from the
    // template as 44.
    EXPECT_TRUE(hasLine(lines, QStringLiteral("П000020010004:1500")))
        << "the prepared figure of line 1";
    EXPECT_TRUE(hasLine(lines, QStringLiteral("П000220013104:44"))) << "a template object";
    // The file has commas between surname, name and patronymic where ListInval has blanks.
    EXPECT_TRUE(hasLine(lines, QStringLiteral("П000030001003:Иванов,Иван,Иванович")))
        << "the run's disabled person";
    EXPECT_TRUE(hasLine(lines, QStringLiteral("П000030002003:МСЭ-123")));
    EXPECT_TRUE(written.contains(name)) << written.toStdString();
    EXPECT_TRUE(FileStampTime.isValid());
    EXPECT_FALSE(sVersOtch.isEmpty());
    // The folder's list is compared whole, so a leftover working file beside the result would fail
    // the test.
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{name});
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
}

TEST(TaxFileBinding, AFormNotBuiltInThisRunOffersNothing) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    StartReportProgram(test::ProgramFolder());
    RegisterTaxFileWriters();
    FakeAvEsnForm form(EditableForm::None);
    QString written;
    const test::EntryRun run = runForm(form, test::DeclineFile(), &written);
    EXPECT_FALSE(run.offered);
    EXPECT_TRUE(WritersOfBuiltForms().isEmpty());

    // Outside a run the writers have no report to read: nothing is written.
    ModalAnswers after;
    // The writers are called directly here, with a folder name that ends in a slash. They have to
    // return false without a message and before the folder is made.
    const QString target = test::TaxFileFolder() + QLatin1Char('/');
    EXPECT_FALSE(TaxFileWriters().WriteFileAvEsn(target));
    EXPECT_FALSE(TaxFileWriters().WriteFileDeclPf(target));
    EXPECT_FALSE(QDir(target).exists());
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    EXPECT_TRUE(after.messages().isEmpty()) << after.messages().join('|').toStdString();
}

TEST(TaxFileBinding, OgniItemLeavesOnlyTheDescriptionFile) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    StartReportProgram(test::ProgramFolder());
    RegisterTaxFileWriters();
    FakeAvEsnForm form;
    QString written;
    const test::EntryRun run = runForm(
        form,
        [](frame::TFormSelectProg* f) {
            // OgniClick takes the place of choosing a folder and pressing OK, and the result is
            // looked for in the program's TMP folder.
            f->OgniClick();
            return true;
        },
        &written);
    ASSERT_TRUE(run.offered);
    const QDir work(test::ProgramFolder() + QStringLiteral("/TMP"));
    EXPECT_EQ(work.entryList(QDir::Files), QStringList{QStringLiteral("1151050.itf")});
    QFile itf(work.filePath(QStringLiteral("1151050.itf")));
    ASSERT_TRUE(itf.open(QIODevice::ReadOnly));
    // This file is in the ANSI code page with an equals sign, where the tax file is in 866 with a
    // colon; the code П000020010004 and its figure are the same in both.
    const QStringList lines = text::fromAnsi(itf.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("П000020010004=1500")))
        << lines.mid(0, 12).join('|').toStdString();
    EXPECT_EQ(run.messages,
              QStringList{QStringLiteral("Файл для приема в программу ОГНИ сформирован.")});
}

TEST(TaxFileBinding, DisabledPersonsKeepEveryField) {
    TRecInval full;
    full.Fio = QStringLiteral("Петров Петр Петрович");
    full.NomSprav = QStringLiteral("МСЭ-7");
    full.DateSprav = QDate(2004, 5, 6);
    full.InvlBeg = QDate(2004, 5, 1);
    full.InvlEnd = QDate(2005, 4, 30);
    full.GroupInv = 3;
    full.DateInv = InvalPeriodText(full.InvlBeg, full.InvlEnd);
    full.DoxGod = 2'000'000'000;  // the largest incomes the list holds stay whole
    // The figures differ from each other, so two swapped fields would show, and the negative one
    // has to keep its sign.
    full.DoxKvart = 30000;
    full.DoxMes1 = 10001;
    full.DoxMes2 = 10002;
    full.DoxMes3 = -3;
    TRecInval empty;  // no dates, no group, no income

    const QVector<InvalPerson> persons = InvalPersons({full, empty});
    ASSERT_EQ(persons.size(), 2);
    const InvalPerson& p = persons[0];
    EXPECT_EQ(p.fio, full.Fio);
    EXPECT_EQ(p.nomSprav, full.NomSprav);
    EXPECT_EQ(p.dateSprav, full.DateSprav);
    EXPECT_EQ(p.dateFrom, full.InvlBeg);
    EXPECT_EQ(p.dateTo, full.InvlEnd);
    EXPECT_EQ(p.group, 3);
    EXPECT_EQ(p.doxGod, 2'000'000'000);
    EXPECT_EQ(p.doxKvart, 30000);
    EXPECT_EQ(p.doxMes1, 10001);
    EXPECT_EQ(p.doxMes2, 10002);
    EXPECT_EQ(p.doxMes3, -3);
    const InvalPerson& q = persons[1];
    EXPECT_TRUE(q.fio.isEmpty());
    EXPECT_FALSE(q.dateSprav.isValid());
    EXPECT_FALSE(q.dateFrom.isValid());
    EXPECT_FALSE(q.dateTo.isValid());
    EXPECT_EQ(q.group, 0);
    EXPECT_EQ(q.doxGod + q.doxKvart + q.doxMes1 + q.doxMes2 + q.doxMes3, 0);
}

TEST(TaxFileBinding, RequisitesAreTheRowsTextsAndMissingFieldsEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("FIRMA.DBF"));
    // An older table without KOD_GNI, OKATO and REG_PF.
    xbase::Table::create(path, {xbase::FieldInfo{QStringLiteral("INN"), 'C', 12, 0},
                                xbase::FieldInfo{QStringLiteral("KOD_PRICH"), 'C', 9, 0},
                                xbase::FieldInfo{QStringLiteral("NAME"), 'C', 40, 0},
                                xbase::FieldInfo{QStringLiteral("TELEFON"), 'C', 15, 0},
                                xbase::FieldInfo{QStringLiteral("SURNAME"), 'C', 20, 0},
                                xbase::FieldInfo{QStringLiteral("NAME2"), 'C', 20, 0},
                                xbase::FieldInfo{QStringLiteral("PATRON"), 'C', 20, 0}});
    xbase::Table t;
    t.open(path);
    // The table is open but holds no row, which has to give empty texts and not an error.
    EXPECT_TRUE(FirmaOfTable(t).inn.isEmpty()) << "no row";
    t.append();
    t.setString(u"INN", QStringLiteral("1234567890"));
    t.setString(u"KOD_PRICH", QStringLiteral("123401001"));
    t.setString(u"NAME", QStringLiteral(" ООО Ромашка"));
    t.setString(u"TELEFON", QStringLiteral("123-45-67"));
    t.setString(u"SURNAME", QStringLiteral("Петрова"));
    t.setString(u"NAME2", QStringLiteral("Анна"));
    t.setString(u"PATRON", QStringLiteral("Ивановна"));
    t.post();
    t.first();
    const FirmaRow f = FirmaOfTable(t);
    // The column is 12 wide and the number 10 long, so the blanks that fill the field have been
    // cut off at the end.
    EXPECT_EQ(f.inn, QStringLiteral("1234567890"));
    EXPECT_EQ(f.kodPrich, QStringLiteral("123401001"));
    EXPECT_EQ(f.name, QStringLiteral(" ООО Ромашка")) << "leading blanks are the row's own";
    EXPECT_EQ(f.telefon, QStringLiteral("123-45-67"));
    EXPECT_EQ(f.surname, QStringLiteral("Петрова"));
    EXPECT_EQ(f.name2, QStringLiteral("Анна"));
    EXPECT_EQ(f.patron, QStringLiteral("Ивановна"));
    // Columns the table lacks come back as empty texts, so a firm table of the older layout can
    // still be read.
    EXPECT_TRUE(f.kodGni.isEmpty());
    EXPECT_TRUE(f.okato.isEmpty());
    EXPECT_TRUE(f.regPf.isEmpty());
}

TEST(TaxFileBinding, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    StartReportProgram(test::ProgramFolder());
    RegisterTaxFileWriters();
    const QString target = test::TaxFileFolder();
    const QString name = test::TaxFileName();
    const QString path = target + QLatin1Char('/') + name;
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agreed" : "declined");
        ASSERT_TRUE(QDir().mkpath(target));
        // Each round starts from its own old file: the agreed round must not meet what the
        // declined one left.
        QFile::remove(path);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // The answer has to live until the end of the round, because the two lists are bound to it
        // before the run and read after it.
        const test::ConfirmationAnswer answer(agree ? ui::Yes : ui::No);
        const QStringList& questions = answer.questions();
        const QStringList& messages = answer.messages();
        FakeAvEsnForm form;
        QString written;
        runForm(
            form,
            [&](frame::TFormSelectProg* f) {
                f->FolderChosen(target);
                f->ButtonOKClick();
                return true;
            },
            &written);

        // The user is asked once, neither twice nor not at all; the ASSERT also guards
        // questions[0] below.
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions[0].contains(name)) << questions[0].toStdString();
        const QStringList lines = fileLines(path);
        if (agree) {
            EXPECT_TRUE(hasLine(lines, QStringLiteral("П000020010004:1500")));
            EXPECT_TRUE(written.contains(name));
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        } else {
            // After a refusal the earlier content is untouched, the closing message does not
            // appear, and the last message says that the file was not written.
            EXPECT_EQ(lines, QStringList{QStringLiteral("old")});
            EXPECT_TRUE(written.isEmpty());
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_TRUE(messages.last().endsWith(QStringLiteral(" не записан.")))
                << messages.join('|').toStdString();
        }
    }
}
