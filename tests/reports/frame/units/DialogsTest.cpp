/*
 * Drives the dialogs of the report program as a user would and checks what they leave behind:
 * settings in MELTA.INI, the person filter in CurFilSpis, files in a folder and messages. A dialog
 * takes its start values from the settings, and its OK handler checks the input and stores the
 * choices, from which the next dialog starts. The tests of the fixture share one sample folder, so
 * settings written by one are still there for the next and each test writes the keys it relies on.
 * The message handler, the form flags and the file writers are process-wide and are put back after
 * use.
 */
#include "reports/frame/common/FrameFixture.h"

#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "demo/DemoFolder.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MessageBox.h"
#include "reports/frame/GniWriters.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/TCloseMesForm.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/TForm2.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/frame/TFormYslKvit.h"
#include "reports/frame/TFormYslov.h"
#include "reports/frame/VarOtch.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace melta;

namespace {

// One sample working folder for the dialogs of this file.
class Dialogs : public ::testing::Test {
protected:
    // The sample folder is built once for the whole suite; the program is started on it first, so
    // the building runs with the program folder set.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        StartReportProgram(dir_->path());
        demo::buildDemoFolder(dir_->path());
    }
    static void TearDownTestSuite() {
        delete dir_;
        sys::setProgramFolder(QString());
    }
    void SetUp() override {
        // Starting again before each test takes the settings from the file anew, but the file
        // itself keeps what earlier tests stored.
        StartReportProgram(dir_->path());
        // The recorder answers Ok at once, so no message box opens and waits for a user.
        previous_ = ui::setMessageHandler([this](const ui::Message& m) {
            messages_ << m.text;
            return ui::Ok;
        });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so it has to be replaced before the object
        // goes.
        ui::setMessageHandler(previous_);
        ResetFrameValues();
    }
    // Comparing the whole file shows a change to any key, not only to those a test thinks of.
    static QByteArray iniBytes() {
        QFile f(sys::resolvePath(QStringLiteral("MELTA.INI")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // The fallback text tells a key that is missing from one stored as an empty string.
    static QString main(const char* key) {
        return ProgIni->readString(QStringLiteral("Main"), QString::fromLatin1(key),
                                   QStringLiteral("<none>"));
    }

    static QTemporaryDir* dir_;
    QStringList messages_;
    ui::MessageHandler previous_;
};

QTemporaryDir* Dialogs::dir_ = nullptr;

// Opens both tables before moving to the first person, since a move needs an open table. The
// dialogs are given this module, so it is declared before them and outlives them.
struct OpenModule {
    TDModOtch module;
    OpenModule() {
        module.ApTShop.open();
        module.ApTSpis.open();
        module.spisFirst();
    }
};

}  // namespace

// The person box opens by Alt+Down and by the mouse and stays enabled while its list is
// open; only leaving it for another field greys it. The department box starts on the first
// department when none is stored.
TEST_F(Dialogs, PersonAndDepartmentBoxesOpenAndStartOnARow) {
    OpenModule m;
    // The stored department is emptied to force the fallback to row 0.
    ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sShop"), QString());
    frame::TFormYslov dialog(m.module);
    dialog.FillFromSettings();
    EXPECT_EQ(dialog.RadioGroupFilSpis->RxDBLooComShop->row(), 0);
    EXPECT_FALSE(dialog.RadioGroupFilSpis->shopCode().trimmed().isEmpty());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Keyboard focus and popups need an active window; without it the key presses below would test
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Item 2 is the choice of one person, which enables the person box.
    dialog.RadioGroupFilSpis->setItemIndex(2);
    ui::LookupCombo* box = dialog.RadioGroupFilSpis->RxDBLookComboSpis;
    box->setFocus();
    QApplication::processEvents();
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_TRUE(box->view()->isVisible());
    EXPECT_TRUE(box->isEnabled());
    // The keys go to the open list and not to the box: Down moves one row on and Return takes it,
    // which leaves the box on row 1.
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(box->row(), 1);
    EXPECT_TRUE(box->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(box->view()->isVisible());
    EXPECT_TRUE(box->isEnabled());
    // The list is closed first, so that the next step moves the focus from the box itself to
    // another field.
    box->hidePopup();
    QApplication::processEvents();
    dialog.SpinEditNomer->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(box->isEnabled());
}

TEST_F(Dialogs, ConditionsOkWritesEveryChoiceAndTheDepartmentFilter) {
    OpenModule m;
    frame::TFormYslov dialog(m.module);
    dialog.FillFromSettings();
    // Item 1 filters by department: its box is enabled and the person box is not.
    dialog.RadioGroupFilSpis->setItemIndex(1);
    EXPECT_TRUE(dialog.RadioGroupFilSpis->RxDBLooComShop->isEnabled());
    EXPECT_FALSE(dialog.RadioGroupFilSpis->RxDBLookComboSpis->isEnabled());
    // Row -1 stands for no department chosen. The code is then blank, and the filter must still be
    // a complete expression.
    dialog.RadioGroupFilSpis->RxDBLooComShop->setRow(-1);
    dialog.SpinEditMes1->setValue(4);
    dialog.SpinEditMes2->setValue(6);
    dialog.SpinEditNomer->setValue(7);
    dialog.DateEditSost->setDate(QDate(2004, 3, 15));
    dialog.CheckBoxRegr->setChecked(false);
    dialog.ButtonOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Eight blanks are the full width to which a department code is padded inside the filter.
    const QString blanks(8, QLatin1Char(' '));
    EXPECT_TRUE(main("sShop").trimmed().isEmpty());
    EXPECT_EQ(main("sFilSpis"), QStringLiteral("SHOP = \"") + blanks + QLatin1Char('"'));
    // The filter in memory and the stored one must be the same text, or the current run and the
    // next would select different people.
    EXPECT_EQ(CurFilSpis, main("sFilSpis"));
    EXPECT_EQ(main("iFilSpis"), QStringLiteral("1"));
    EXPECT_EQ(main("iStartMes"), QStringLiteral("4"));
    EXPECT_EQ(main("iLastMes"), QStringLiteral("6"));
    EXPECT_EQ(main("iNomerFileGNI"), QStringLiteral("7"));
    // Dates are stored as a day count from 30 December 1899. 1 January 2004 is 37987, and 31 + 29
    // + 14 days later comes 15 March, 38061.
    EXPECT_EQ(main("iDateSost"), QStringLiteral("38061"));
    EXPECT_EQ(main("iFormatAV"), QStringLiteral("1"));
    EXPECT_EQ(main("bFillRegr"), QStringLiteral("0"));
    EXPECT_EQ(dDateSost.date(), QDate(2004, 3, 15));
}

TEST_F(Dialogs, ConditionsFilterByThePersonShown) {
    OpenModule m;
    frame::TFormYslov dialog(m.module);
    dialog.FillFromSettings();
    dialog.RadioGroupFilSpis->setItemIndex(2);
    EXPECT_TRUE(dialog.RadioGroupFilSpis->RxDBLookComboSpis->isEnabled());
    // Choosing a row also moves the table of the module, so the code read from it after OK belongs
    // to the person shown.
    dialog.RadioGroupFilSpis->RxDBLookComboSpis->setRow(3);
    dialog.ButtonOKClick();
    const QString unic = m.module.ApTSpis.table().asString(QStringLiteral("UNIC")).trimmed();
    ASSERT_FALSE(unic.isEmpty());
    EXPECT_EQ(CurFilSpis, QStringLiteral("TRIM(UNIC)==\"") + unic + QLatin1Char('"'));
    // The filter passes that one card only.
    xbase::Table& spis = m.module.ApTSpis.table();
    // The text is run through the table engine as well, because a filter may look right and still
    // pass several cards or none.
    spis.setFilter(CurFilSpis);
    int rows = 0;
    for (spis.first(); !spis.eof(); spis.skip()) {
        ++rows;
    }
    EXPECT_EQ(rows, 1);
}

// A date of compilation that is no date is refused where it is typed: the dialog stays, says
// why and stores nothing. The date starts as the one last stored, or today.
TEST_F(Dialogs, ConditionsRefuseADateOfCompilationThatIsNoDate) {
    OpenModule m;
    // A stored 0 counts as no date, so the dialog proposes today.
    ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iDateSost"), 0);
    {
        frame::TFormYslov dialog(m.module);
        dialog.FillFromSettings();
        EXPECT_EQ(dialog.DateEditSost->date(), QDate::currentDate());
    }
    ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iDateSost"), 38061);
    // Taken after the last write of the test itself, so any later difference comes from the
    // dialog.
    const QByteArray before = iniBytes();
    // A day that February does not have, an empty field and a thirteenth month.
    for (const char* text : {"31.02.2005", "", "15.13.2004"}) {
        SCOPED_TRACE(text);
        // Cleared for each text so that the comparison below proves exactly one message per
        // refusal.
        messages_.clear();
        frame::TFormYslov dialog(m.module);
        dialog.FillFromSettings();
        EXPECT_EQ(dialog.DateEditSost->date(), QDate(2004, 3, 15));
        dialog.DateEditSost->setText(QString::fromLatin1(text));
        dialog.ButtonOKClick();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(messages_, QStringList{QStringLiteral("Дата составления указана неверно.")});
        EXPECT_EQ(iniBytes(), before);
    }
}

TEST_F(Dialogs, CancelledDialogsWriteNothing) {
    const QByteArray before = iniBytes();
    const QString filter = CurFilSpis;
    {
        OpenModule m;
        frame::TFormYslov dialog(m.module);
        dialog.FillFromSettings();
        dialog.RadioGroupFilSpis->setItemIndex(0);
        // exec() blocks until the dialog closes, so the click is queued beforehand and runs as
        // soon as its event loop starts. The button is found by its place among the children: a
        // push button created before it would shift the index.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChildren<QPushButton*>().at(1)->click();  // "Прекратить"
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    {
        OpenModule m;
        frame::TFormYslKvit dialog(m.module);
        // Set to true first, so that the false below can only come from Cancel.
        bYslovOk = true;
        dialog.ButtonCancelClick();
        EXPECT_FALSE(bYslovOk);
    }
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(CurFilSpis, filter);
}

TEST_F(Dialogs, PayslipConditionsStartWithEveryoneAndWriteTheMonth) {
    OpenModule m;
    frame::TFormYslKvit dialog(m.module);
    // Item 3 is everyone, whatever item the settings hold from another dialog.
    EXPECT_EQ(dialog.RadioGroupFilSpis->itemIndex(), 3);
    dialog.RadioGroupFilSpis->setItemIndex(0);
    dialog.SpinEditMes1->setValue(9);
    dialog.ButtonOKClick();
    EXPECT_EQ(main("iKvitMes"), QStringLiteral("9"));
    EXPECT_EQ(main("iFilSpis"), QStringLiteral("0"));
    // Item 0 selects the marked people, and its filter needs neither a department nor a person
    // code.
    EXPECT_EQ(main("sFilSpis"), QStringLiteral("INSERT = 1"));
}

TEST(PersonFilter, OnePersonComparesUnicExactly) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/SPIS.DBF");
    xbase::Table::create(path, {xbase::FieldInfo{QStringLiteral("UNIC"), 'C', 8, 0}});
    xbase::Table t;
    t.open(path);
    // 4711 is the start of the first code and the end of the last. A comparison by prefix or by
    // part would let one of these through too.
    for (const char* unic : {"47110001", "4711", "04711"}) {
        t.append();
        t.setString(u"UNIC", QString::fromLatin1(unic));
        t.post();
    }
    // The code comes padded to the field width, as a table gives it. It is trimmed in the filter
    // and matches TRIM(UNIC) only then.
    t.setFilter(frame::PersonFilterFor(2, {}, QStringLiteral("4711    ")));
    QStringList passed;
    for (t.first(); !t.eof(); t.skip()) {
        passed << t.asString(u"UNIC").trimmed();
    }
    EXPECT_EQ(passed, QStringList{QStringLiteral("4711")});
}

// A code is quoted by the engine's helper: a quote of its own cannot end the literal, and
// every form the choice writes is read back by the stored-filter check.
TEST(PersonFilter, ChoiceQuotesCodesAndWritesOnlyAcceptedForms) {
    // The code contains a double quote, so the literal is put in single ones. A department code is
    // also padded to 8 characters, here 3 and 5 blanks, while a person code loses its outer
    // blanks.
    EXPECT_EQ(frame::PersonFilterFor(1, QStringLiteral("A\"B"), {}),
              QStringLiteral("SHOP = 'A\"B     '"));
    EXPECT_EQ(frame::PersonFilterFor(2, {}, QStringLiteral(" 1\"2 ")),
              QStringLiteral("TRIM(UNIC)=='1\"2'"));
    // The items run from 0 to 3, and each form they give has to pass fromStored, or a choice
    // stored today would be refused when it is read again.
    for (int item = 0; item < 4; ++item) {
        const QString f = frame::PersonFilterFor(item, QStringLiteral("7"), QStringLiteral("9"));
        EXPECT_FALSE(PersonFilter::fromStored(f).refused) << f.toStdString();
    }
}

TEST(ValueDialog, BracketsAreTypedAsBlanksAndEnterAccepts) {
    TForm2 dialog;
    dialog.setValue(QStringLiteral("old"));
    dialog.show();
    dialog.Edit1->clear();
    // Typed key by key, since the replacement happens on typing: each bracket becomes one blank,
    // so the length stays 3.
    QTest::keyClicks(dialog.Edit1, QStringLiteral("[1]"));
    EXPECT_EQ(dialog.value(), QStringLiteral(" 1 "));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::keyClick(dialog.Edit1, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Введите значение"));
}

namespace {

// The ESN advance-payment form's writer, recorded; it writes a file into the folder it gets.
struct RecordedWriters {
    QStringList folders, shown, itf;
    bool result = true;
    // Initialised before the constructor body runs, so it copies the writers as they were before
    // the replacement.
    GniWriters saved = TaxFileWriters();
    RecordedWriters() {
        GniWriters& w = TaxFileWriters();
        // The file is really written, also when result is false, so the dialog has to go by the
        // answer and not by the presence of the file.
        w.WriteFileAvEsn = [this](const QString& folder) {
            folders << folder;
            QFile f(sys::resolvePath(folder + fileName));
            f.open(QIODevice::WriteOnly);
            f.write("written");
            return result;
        };
        w.ShowFileWritten = [this](const QString& path) { shown << path; };
        // The last part notes whether the file existed at the moment of the call, 1 or 0;
        // afterwards it may already be deleted.
        w.WriteOgniItf = [this](const QString& path, const QString& code, const QString&,
                                const QString&) {
            itf << path + QLatin1Char('|') + code + QLatin1Char('|') +
                       QString::number(QFile::exists(path));
        };
    }
    ~RecordedWriters() { TaxFileWriters() = saved; }
    QString fileName;
};

}  // namespace

TEST_F(Dialogs, ElectronicFileOkWritesIntoTheChosenFolder) {
    bOtchESN = true;
    ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iNomerFileGNI"), 7);
    const QString inn = QStringLiteral("7701234567");
    RecordedWriters writers;
    writers.fileName = GniFileName(inn, sOtchGod, 7);
    // The name is made of O, the fifth to ninth digits of the number (23456), the last two digits
    // of the year (04) and the file number as a three-digit extension (007).
    EXPECT_EQ(writers.fileName, QStringLiteral("O2345604.007"));
    {
        frame::TFormSelectProg dialog(inn);
        EXPECT_EQ(dialog.Label2->text(),
                  sys::resolvePath(QStringLiteral("a:\\") + writers.fileName));
        const QString target = dir_->path() + QStringLiteral("/gni/deep");
        ASSERT_TRUE(dialog.FolderChosen(target));
        // The folder is stored as soon as it is chosen, before OK, and with a closing backslash,
        // so that a file name can simply be appended.
        EXPECT_EQ(main("sPathGNI"), target + QLatin1Char('\\'));
        dialog.ButtonOKClick();
        // The writer gets the folder in its stored form, while the user is shown the resolved path
        // with a forward slash.
        EXPECT_EQ(writers.folders, QStringList{target + QLatin1Char('\\')});
        EXPECT_EQ(writers.shown, QStringList{target + QLatin1Char('/') + writers.fileName});
    }
    // The next dialog takes the folder from the settings and meets a writer that reports failure.
    // One message in all also proves that the successful run before gave none.
    writers.result = false;
    {
        frame::TFormSelectProg dialog(inn);
        dialog.ButtonOKClick();
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_TRUE(messages_[0].endsWith(writers.fileName + QStringLiteral(" не записан.")));
    }
}

TEST_F(Dialogs, OgniWorksInTheSoftwareFolderAndNeverDeletesTheTargetFile) {
    // With both flags set the declaration takes precedence, so its writer has to be the one
    // called.
    bOtchDeclESN = true;
    bOtchESN = true;
    const QString inn = QStringLiteral("770123456789");
    RecordedWriters writers;
    writers.fileName = GniFileName(inn, sOtchGod, 1);
    // Emptied so that a call of the wrong writer cannot pass unnoticed.
    TaxFileWriters().WriteFileAvEsn = nullptr;
    TaxFileWriters().WriteFileDeclEsn = [&](const QString& folder) {
        writers.folders << folder;
        QFile f(sys::resolvePath(folder + writers.fileName));
        f.open(QIODevice::WriteOnly);
        return f.write("decl") == 4;
    };
    // Without a software folder the dialog falls back to TMP below the program folder and stores
    // that choice.
    ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sPathSoftOut"), QString());
    ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iNomerFileGNI"), 1);
    {
        frame::TFormSelectProg dialog(inn);
        dialog.OgniClick();
    }
    const QString tmp = sPathProg + QStringLiteral("TMP\\");
    EXPECT_EQ(main("sPathSoftOut"), tmp);
    ASSERT_EQ(writers.folders, QStringList{tmp});
    const QString tmpFile = sys::resolvePath(tmp + writers.fileName);
    // The closing 1 shows the file was there when WriteOgniItf was called. The check below shows
    // it is gone afterwards, so the temporary file is removed only after that call.
    EXPECT_EQ(writers.itf, QStringList{tmpFile + QStringLiteral("|1151046|1")});
    EXPECT_FALSE(QFile::exists(tmpFile));

    // The software folder is the inspectorate's: the file there stays as it was.
    const QString gni = dir_->path() + QStringLiteral("/gni2\\");
    // Both settings now name the same folder, and a file with the very name to be written lies in
    // it. Working there would overwrite and then delete it, so the dialog has to use another
    // folder.
    ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sPathGNI"), gni);
    ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sPathSoftOut"), gni);
    QDir().mkpath(sys::resolvePath(gni));
    QFile kept(sys::resolvePath(gni + writers.fileName));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("for the inspectorate");
    kept.close();
    writers.folders.clear();
    {
        frame::TFormSelectProg dialog(inn);
        dialog.OgniClick();
    }
    ASSERT_EQ(writers.folders.size(), 1);
    // Resolved before comparing, because one folder can be spelled with different slashes.
    EXPECT_NE(sys::resolvePath(writers.folders[0]), sys::resolvePath(gni));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("for the inspectorate"));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
}

TEST_F(Dialogs, WrittenFileIsShownReadableAndReadOnly) {
    const QString path = dir_->path() + QStringLiteral("/written.txt");
    // The second pass finds the read-only copy of the first already made; making a new one must
    // not fail on it, nor show the old text.
    for (const QString& text :
         {QStringLiteral("Расчет ЕСН\r\n2004\r\n"), QStringLiteral("Второй")}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is written in the OEM code page and the copy is read as UTF-8, so equal texts
        // prove that the view converts it.
        f.write(text::toOem(text));
        f.close();
        QString opened;
        // Takes the place of the system's viewer: it keeps the path and reports success, so no
        // other program starts.
        frame::TCloseMesForm::opener() = [&](const QString& p) {
            opened = p;
            return true;
        };
        frame::TCloseMesForm form(path);
        EXPECT_EQ(form.LabMessage->text(),
                  QStringLiteral("Файл ") + path + QStringLiteral(" записан"));
        form.ButtonView->click();
        ASSERT_FALSE(opened.isEmpty());
        QFile copy(opened);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(copy.readAll()), text);
        // The copy is shown without write permission for its owner, so edits cannot be mistaken
        // for changes to the written file.
        EXPECT_FALSE(QFile::permissions(opened) & QFile::WriteOwner);
    }
    EXPECT_TRUE(messages_.isEmpty());
}
