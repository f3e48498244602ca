#include "HostProcess.h"
#include "reports/frame/common/FrameFixture.h"

#include "core/CommVar.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/text/CodePage.h"
#include "platform/xbase/Table.h"
#include "reports/frame/GniWriters.h"
#include "reports/frame/ListInval.h"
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
    explicit FakeAvEsnForm(EditableForm form = EditableForm::AvEsn) : form_(form) {}

    ConditionGroups conditions() const override { return {true, true, true, false, true}; }
    EditableForm editableForm() const override { return form_; }
    QString templateName() const override { return QStringLiteral("frAV_ESN"); }
    bool loadTemplate(report::Template& t, QString* error) override {
        return t.loadXml(avEsnTemplateXml(), error);
    }
    void beforeLoop(TDModOtch&) override {
        ListInval.clear();
        TRecInval p;
        p.Fio = QStringLiteral("Иванов Иван Иванович");
        p.NomSprav = QStringLiteral("МСЭ-123");
        p.DateSprav = QDate(2004, 5, 6);
        p.GroupInv = 2;
        p.DoxGod = 12000;
        ListInval << p;
    }
    void person(TDModOtch&) override {}
    void writeVariables(report::Report& r) override {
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

bool firstTime(QWidget* w) {
    if (w->property("answered").toBool()) {
        return false;
    }
    w->setProperty("answered", true);
    return true;
}

QString firmaInn() {
    TDModOtch module;
    module.ApTFirma.open();
    xbase::Table& t = module.ApTFirma.table();
    t.first();
    return t.asString(u"INN").trimmed();
}

// The file's lines as text, CR LF ends, code page 866.
QStringList fileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no file " << path.toStdString();
        return {};
    }
    return text::fromOem(file.readAll()).split(QStringLiteral("\r\n"));
}

bool hasLine(const QStringList& lines, const QString& line) {
    return lines.contains(line);
}

// Answers the conditions and the preview, and lets act handle the electronic-file dialog.
ModalAnswers answerRun(const std::function<void(frame::TFormSelectProg*)>& act, bool* offered,
                       QString* written) {
    return ModalAnswers([=](QWidget* w) {
        if (!firstTime(w)) {
            return;
        }
        if (auto* d = qobject_cast<frame::TFormYslov*>(w)) {
            d->RadioGroupFilSpis->setItemIndex(3);
            QTimer::singleShot(0, d, [d] { d->ButtonOKClick(); });
        } else if (auto* p = qobject_cast<report::PreviewWindow*>(w)) {
            QTimer::singleShot(0, p, [p] { p->reject(); });
        } else if (auto* f = qobject_cast<frame::TFormSelectProg*>(w)) {
            *offered = true;
            QTimer::singleShot(0, f, [f, act] { act(f); });
        } else if (auto* c = qobject_cast<frame::TCloseMesForm*>(w)) {
            *written = c->LabMessage->text();
            QTimer::singleShot(0, c, [c] { c->reject(); });
        }
    });
}

}  // namespace

TEST(TaxFileBinding, AdvanceEsnFileGoesToTheChosenFolderWithTheReportFigures) {
    MELTA_IN_PROGRAM_FOLDER(prepareFolder);
    StartReportProgram(test::ProgramFolder());
    RegisterTaxFileWriters();
    const QString target = test::ProgramFolder() + QStringLiteral("/gni");
    FakeAvEsnForm form;
    bool offered = false;
    QString written;
    ModalAnswers answers = answerRun(
        [&](frame::TFormSelectProg* f) {
            ASSERT_TRUE(f->FolderChosen(target));
            f->ButtonOKClick();
        },
        &offered, &written);
    const PlanResult r = RunReportPlan(form);
    ASSERT_TRUE(offered);
    EXPECT_FALSE(r.failed);

    const QString name = GniFileName(firmaInn(), sOtchGod, 1);
    const QString path = target + QLatin1Char('/') + name;
    const QStringList lines = fileLines(path);
    EXPECT_TRUE(hasLine(lines, QStringLiteral("П000020010004:1500")))
        << "the prepared figure of line 1";
    EXPECT_TRUE(hasLine(lines, QStringLiteral("П000220013104:44"))) << "a template object";
    EXPECT_TRUE(hasLine(lines, QStringLiteral("П000030001003:Иванов,Иван,Иванович")))
        << "the run's disabled person";
    EXPECT_TRUE(hasLine(lines, QStringLiteral("П000030002003:МСЭ-123")));
    EXPECT_TRUE(written.contains(name)) << written.toStdString();
    EXPECT_TRUE(FileStampTime.isValid());
    EXPECT_FALSE(sVersOtch.isEmpty());
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList{name});
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.messages().join('|').toStdString();
}
