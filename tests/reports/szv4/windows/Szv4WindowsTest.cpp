// The conditions dialog and the file-written dialog, offscreen over the sample.
#include "core/CommVar.h"
#include "demo/DemoFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/xbase/Table.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/MesFile.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/TFormMesFile.h"
#include "reports/pfr/TFormYslPF.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace melta;

namespace {

// The sample folder is built once for the suite and shared, so files and settings that one test
// leaves there are seen by the next. The module and the message list belong to a single test.
class Szv4Windows : public ::testing::Test {
protected:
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
        StartReportProgram(dir_->path());
        // Settings stay in the shared folder between tests, so these keys are emptied first. An
        // emptied key reads back as "", which the cancel test relies on for iNomPach.
        for (const char* key :
             {"iNomPach", "iFilSpis", "iForma", "sShop", "sFilSpis", "iVidKorr"}) {
            ProgIni->writeString("SZV", key, "");
        }
        // The handler keeps the text and answers Ok at once, so no message box waits for a user.
        // It captures this fixture and must be taken off before the fixture goes, which TearDown
        // does.
        previous_ = ui::setMessageHandler([this](const ui::Message& m) {
            messages_ << m.text;
            return ui::Ok;
        });
        module_ = std::make_unique<TDModOtch>();
        for (TableComponent* t :
             {&module_->ApTShop, &module_->ApTKatPF, &module_->ApTTerr, &module_->ApTSpis}) {
            t->open();
        }
    }
    void TearDown() override {
        module_.reset();
        ui::setMessageHandler(previous_);
        ResetFrameValues();
        ResetPfrRun();
    }
    QString path(const QString& name) const { return dir_->filePath(name); }
    QString ini(const char* key) const { return ProgIni->readString("SZV", key, "<none>"); }

    static QTemporaryDir* dir_;
    std::unique_ptr<TDModOtch> module_;
    QStringList messages_;
    ui::MessageHandler previous_;
};
QTemporaryDir* Szv4Windows::dir_ = nullptr;

// The record number and UNIC of the second card whose surname another card also has, or of
// the last card when none has a namesake.
std::pair<int, QString> laterCard(xbase::Table& spis) {
    QStringList seen;
    std::pair<int, QString> last;
    for (spis.first(); !spis.eof(); spis.skip()) {
        const QString surname = spis.asString(u"SURNAME").trimmed();
        // Filled before the surname is checked, so both exits return the card just read. With
        // surnames A, B, A the third card is returned; with A, B, C the loop ends with the third
        // as the last; an empty table gives 0 and an empty text.
        last = {static_cast<int>(spis.recNo()), spis.asString(u"UNIC").trimmed()};
        if (seen.contains(surname)) {
            return last;
        }
        seen << surname;
    }
    return last;
}

}  // namespace

TEST_F(Szv4Windows, OkWritesEverySzvKeyAndTheFilter) {
    // Stored before the dialog is built, since the spin box already shows the next pack number
    // when the constructor returns.
    ProgIni->writeInteger("SZV", "iNomPach", 1);
    const auto [recNo, unic] = laterCard(module_->ApTSpis.table());
    TFormYslPF form(*module_, YslPFGroups{}, recNo, false);
    EXPECT_EQ(form.SpinEdNPach->value(), 2) << "a stored pack 1 shows as 2";
    EXPECT_EQ(form.RadioGroupFilSpis->itemIndex(), 3);
    form.RadioGroupFilSpis->setItemIndex(2);
    ui::setItemIndex(form.RadioGroupForma->buttons(), 0);
    ui::setItemIndex(form.RadioGroupVid->buttons(), 1);
    ui::setItemIndex(form.RadioGroupStaj->buttons(), 1);
    form.SpinEditNSpr->setValue(5);
    form.DateEditSost->setDate(QDate());
    form.ButtonOKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(bYslovOk);
    EXPECT_EQ(ini("iNomPach"), "2");
    EXPECT_EQ(ini("iNomerDokPFStart"), "5");
    // The form is stored by number and not by position: item 0 of RadioGroupForma gives 41, while
    // item 2 of RadioGroupFilSpis is stored as 2.
    EXPECT_EQ(ini("iForma"), "41");
    EXPECT_EQ(ini("iVidKorr"), "1");
    EXPECT_EQ(ini("iFilSpisStaj"), "1");
    EXPECT_EQ(ini("iTipFormPF"), "0");
    EXPECT_EQ(ini("iFilSpis"), "2");
    EXPECT_EQ(ini("sKatPF"), "НР");
    EXPECT_EQ(ini("iDateSost").toInt(), QDate(1899, 12, 30).daysTo(QDate::currentDate()))
        << "an empty date is today";
    // the person box started on the current card itself, not on a namesake before it
    EXPECT_EQ(CurFilSpis, "TRIM(UNIC)==\"" + unic + "\"");
    EXPECT_EQ(ini("sFilSpis"), CurFilSpis);
}

TEST_F(Szv4Windows, DepartmentFilterKeepsTheCodePadded) {
    TFormYslPF form(*module_, YslPFGroups{}, 0, false);
    form.RadioGroupFilSpis->setItemIndex(1);
    form.RadioGroupFilSpis->RxDBLooComShop->setRow(0);
    const QString code = form.RadioGroupFilSpis->RxDBLooComShop->key();
    ASSERT_FALSE(code.isEmpty());
    form.ButtonOKClick();
    EXPECT_EQ(ini("sShop").trimmed(),
              code.trimmed());  // the settings file keeps no trailing blanks
    // The filter, unlike the setting, keeps the code at eight characters: "01" becomes "01" and
    // six blanks. leftJustified only pads, so a longer code would stay whole.
    EXPECT_EQ(CurFilSpis, "SHOP = \"" + code.leftJustified(8, ' ') + "\"");
}

TEST_F(Szv4Windows, CancelAndEscapeWriteNothing) {
    ProgIni->writeInteger("SZV", "iForma", 42);
    for (int way = 0; way < 2; ++way) {
        // Raised again on each round, so the false expected below has to come from this round's
        // dialog and not from the round before.
        bYslovOk = true;
        TFormYslPF form(*module_, YslPFGroups{}, 0, false);
        form.show();
        ui::setItemIndex(form.RadioGroupForma->buttons(), 0);
        form.SpinEdNPach->setValue(77);
        if (way == 0) {
            for (QPushButton* b : form.findChildren<QPushButton*>()) {
                if (b->text() == "Прекратить") {
                    b->click();
                }
            }
        } else {
            QTest::keyClick(&form, Qt::Key_Escape);
        }
        // Rejected is zero, the result a QDialog also has before it closes, so the flag and the
        // two keys below have to be checked with it.
        EXPECT_EQ(form.result(), QDialog::Rejected) << way;
        EXPECT_FALSE(bYslovOk) << way;
        EXPECT_EQ(ini("iForma"), "42") << way;
        EXPECT_EQ(ini("iNomPach"), "") << way;
    }
}

TEST_F(Szv4Windows, HiddenGroupsAreWrittenAsTheyStood) {
    ProgIni->writeInteger("SZV", "iFilSpis", 0);
    YslPFGroups groups;
    groups.persons = groups.staj = groups.katpf = groups.terr = groups.pack = false;
    TFormYslPF form(*module_, groups, 0, false);
    EXPECT_FALSE(form.RadioGroupFilSpis->isVisibleTo(&form));
    form.ButtonOKClick();
    EXPECT_EQ(ini("iFilSpis"), "0");
    // The hidden group still decides the filter: the stored item 0 survives OK and gives the
    // condition INSERT = 1.
    EXPECT_EQ(ini("sFilSpis"), "INSERT = 1");
}

namespace {

// A written pack of two lines in code page 866 at path.
void writePack(const QString& file) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text::toOem(
        QStringLiteral("\"ЗГЛВ\",\"04.00\",\"МЕЛТА\",\"4.09\"\r\n\"ТИПД\",\"ИН41\",0\r\n")));
}

}  // namespace

TEST_F(Szv4Windows, ViewCopyIsReadOnly1251AndRewritten) {
    ASSERT_TRUE(QDir().mkpath(path("A")));
    FileNamePF = path("A/00000100.123");
    writePack(FileNamePF);
    QStringList opened;
    TFormMesFile::openDocument() = [&opened](const QString& p) {
        opened << p;
        return true;
    };
    TFormMesFile form;
    EXPECT_EQ(form.LabelMes->text(),
              "Файл " + FileNamePF + " записан.\nПроверить программой CHECKPSN?");
    form.ButtonView->click();
    // The second click has to replace a copy that the first one left read-only.
    form.ButtonView->click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    ASSERT_EQ(opened.size(), 2);
    QFile copy(opened.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The source is in code page 866 and the copy in 1251, so equal text here means that it was
    // converted and not copied byte by byte.
    EXPECT_EQ(text::fromAnsi(copy.readAll()),
              "\"ЗГЛВ\",\"04.00\",\"МЕЛТА\",\"4.09\"\r\n\"ТИПД\",\"ИН41\",0\r\n");
    EXPECT_FALSE(QFileInfo(opened.first()).permissions() & QFile::WriteOwner);

    // a file that cannot be read is said and nothing is opened, not the earlier copy
    FileNamePF = path("A/missing.123");
    // The form reads FileNamePF at the click, so the new name takes effect without a new form. The
    // list is emptied to tell a fresh opening from the two above.
    opened.clear();
    form.ButtonView->click();
    EXPECT_EQ(messages_, QStringList{"Файл " + FileNamePF + " не прочитан."});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Szv4Windows, CheckRunsTheCheckerInItsFolderWithTheFile) {
    ASSERT_TRUE(QDir().mkpath(path("pack folder")));
    FileNamePF = path("pack folder/00000100.123");
    writePack(FileNamePF);
    TFormMesFile form;

    // the default checker is missing
    form.ButtonCheck->click();
    EXPECT_EQ(messages_, QStringList{" НЕ найдена проверочная программа " + sPathProg +
                                     "CHECKPSN\\checkpsn.exe"});

    // a stand-in with its own option, in a folder with a blank in its name, records its
    // arguments and its folder
    ASSERT_TRUE(QDir().mkpath(path("pfr check")));
    QFile standIn(path("pfr check/run.sh"));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    // The pwd line starts args.txt afresh and each argument follows on its own line; "$@" keeps an
    // argument with blanks whole. The name is relative, so the file appears in the checker's
    // folder only if the program was started there.
    standIn.write("#!/bin/sh\npwd > args.txt\nfor a in \"$@\"; do echo \"$a\" >> args.txt; done\n");
    // Closed before the click, because the text must be on disk and a system may refuse to run a
    // file that is still open for writing.
    standIn.close();
    standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The quotes mark where the path ends; the blank in "pfr check" could otherwise be taken for
    // the start of the options.
    ProgIni->writeString("Main", "sPathCheckPSN", "\"" + path("pfr check/run.sh") + "\" -q");
    messages_.clear();
    // The output is read straight after this click, so the click has to wait until the checker has
    // ended.
    form.ButtonCheck->click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    QFile args(path("pfr check/args.txt"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{QDir(path("pfr check")).canonicalPath(), "-q", FileNamePF, "V1PS#EEP"}));
    args.close();

    // the data file has gone
    QFile::remove(FileNamePF);
    // With the output of the earlier run left in place, the last check could not show that the
    // checker was not started.
    QFile::remove(path("pfr check/args.txt"));
    messages_.clear();
    form.ButtonCheck->click();
    EXPECT_EQ(messages_, QStringList{" НЕ найден файл с данными " + FileNamePF.toUpper()});
    EXPECT_FALSE(QFile::exists(path("pfr check/args.txt")));
    // SetUp does not empty this key of the Main section, so it is cleared here for the tests that
    // follow.
    ProgIni->writeString("Main", "sPathCheckPSN", "");
}
