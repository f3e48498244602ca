/*
 * Drives the dialogs that ask for a report's conditions and output folder, then checks what they
 * leave in CurFilSpis, dDateSost and the settings file. Most tests queue a callback with whenShown
 * and then call a blocking entry point such as YslovBild; the callback runs inside the dialog's
 * event loop, edits the controls and closes it. Expectations placed after the call therefore see
 * the state once the dialog has gone. Other tests build the form directly, where no modal loop is
 * needed. The dialogs read global settings and sources, so the fixture installs them before a test
 * and withdraws them afterwards.
 */
#include "core/CommVar.h"
#include "core/forms/ConditionSources.h"
#include "core/forms/TFormPathFile.h"
#include "core/forms/TFormPeriod.h"
#include "core/forms/TFormYsl_kESN.h"
#include "core/forms/TFormYslov.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MessageBox.h"

#include "support/Application.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace melta;

namespace {

// A working folder with MELTA.INI as ProgIni, persons and departments to choose from.
class ConditionDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        melta::test::application();
        sys::setProgramFolder(dir.path());
        iniPath = dir.filePath(QStringLiteral("MELTA.INI"));
        ProgIni = std::make_unique<ini::IniFile>(iniPath);
        // A starting filter that differs from "1=1" shows whether a dialog replaced it or left it
        // alone.
        CurFilSpis = QStringLiteral("INSERT = 1");
        dDateSost = QDateTime(QDate(2005, 1, 20), QTime(10, 0));
        // The leading number is the record number, which differs from the row: row 1 is record 25.
        // A mix-up of the two would give a wrong RECNO() filter.
        persons.addRow({3,
                        QStringLiteral("АНДРЕЕВ"),
                        {QStringLiteral("АНДРЕЕВ"), QStringLiteral("ИВАН"), QStringLiteral("1")}});
        persons.addRow({25,
                        QStringLiteral("БОРИСОВ"),
                        {QStringLiteral("БОРИСОВ"), QStringLiteral("ПЕТР"), QStringLiteral("2")}});
        persons.addRow({40,
                        QStringLiteral("ВАСИЛЬЕВ"),
                        {QStringLiteral("ВАСИЛЬЕВ"), QStringLiteral("ОЛЕГ"), QStringLiteral("3")}});
        persons.setCurrentRow(1);  // the list stands on record 25
        shops.addRow({1, QStringLiteral("1"), {QStringLiteral("Бухгалтерия")}});
        shops.addRow({2, QStringLiteral("5"), {QStringLiteral("Цех")}});
        // The sources are handed over by address, so persons and shops must outlive their use by
        // the dialogs.
        SetConditionSources({&persons, &shops});
    }
    void TearDown() override {
        // Withdrawn before the fixture's members are destroyed, since the global would otherwise
        // keep pointers to them.
        SetConditionSources({});
        ProgIni.reset();
        sys::setProgramFolder({});
    }

    QString main(const char* key) const {
        return ProgIni->readString(QStringLiteral("Main"), QString::fromLatin1(key),
                                   QStringLiteral("<none>"));
    }
    // Reads the raw file, so spacing, line ends and key spelling count in comparisons. "<missing>"
    // tells a file that was never created from an empty one.
    QByteArray iniBytes() const {
        QFile f(iniPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Runs act on the modal dialog of type T once it is shown.
    template <typename T>
    void whenShown(std::function<void(T*)> act) {
        // The zero-delay timer fires only when an event loop runs, which is the loop of the dialog
        // opened next. So whenShown must come before the blocking call, and act is copied because
        // this function has returned by then. A modal widget of another type makes the cast null
        // and fails the test.
        QTimer::singleShot(0, [act] {
            auto* form = qobject_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            act(form);
        });
    }
    // Captions are compared exactly, letter for letter, and the first match is pressed. The
    // function returns void because FAIL can only be used in such a function.
    static void click(QWidget* form, const QString& text) {
        for (auto* b : form->findChildren<QPushButton*>())
            if (b->text() == text)
                return QTest::mouseClick(b, Qt::LeftButton);
        FAIL() << "no button " << text.toStdString();
    }

    QTemporaryDir dir;
    QString iniPath;
    ui::ListLookupSource persons{
        {QStringLiteral("Фамилия"), QStringLiteral("Имя"), QStringLiteral("Таб. №")}};
    ui::ListLookupSource shops{{QStringLiteral("Отдел")}};
};

}  // namespace

// With no settings stored, the form starts on choice 3, months 1 to 12, both numbers at 1 and the
// date from dDateSost. Pressing the button writes these defaults out as keys.
TEST_F(ConditionDialogs, WithoutSettingsAllPersonsWholeYearAndOkStoresTheKeys) {
    whenShown<TFormYslov>([](TFormYslov* form) {
        EXPECT_EQ(form->choice(), 3);
        EXPECT_EQ(form->RadioGroupFilSpis->checkedButton()->text(), QStringLiteral("Всех"));
        EXPECT_EQ(form->SpinEditMes1->value(), 1);
        EXPECT_EQ(form->SpinEditMes2->value(), 12);
        EXPECT_EQ(form->SpinEditNomer->value(), 1);
        EXPECT_EQ(form->SpinEditNSpr->value(), 1);
        EXPECT_EQ(form->DateEditSost->text(), QStringLiteral("20.01.2005"));
        EXPECT_FALSE(form->RxDBLookComboSpis->isEnabled());
        EXPECT_FALSE(form->RxDBLooComShop->isEnabled());
        click(form, QStringLiteral("ОК"));
    });
    EXPECT_TRUE(YslovBild(true, true, true));
    // Choice 3 becomes a condition that holds for any record, and it replaces the fixture's
    // "INSERT = 1".
    EXPECT_EQ(CurFilSpis, QStringLiteral("1=1"));
    EXPECT_EQ(main("sFilSpis"), QStringLiteral("1=1"));
    EXPECT_EQ(main("iFilSpis"), QStringLiteral("3"));
    EXPECT_EQ(main("iStartMes"), QStringLiteral("1"));
    EXPECT_EQ(main("iLastMes"), QStringLiteral("12"));
    EXPECT_EQ(main("iNomerFileGNI"), QStringLiteral("1"));
    EXPECT_EQ(main("iNomerSprStart"), QStringLiteral("1"));
    // The 10:00 in dDateSost leaves no trace, as the key holds whole days.
    EXPECT_EQ(main("iDateSost"), QStringLiteral("38372"));  // 20.01.2005 from 30.12.1899
    // With no department chosen the key is eight blanks. The raw bytes are checked so that the
    // trailing blanks count.
    EXPECT_TRUE(iniBytes().contains("sShop=        \r\n"));
}

TEST_F(ConditionDialogs, CurrentCardAndDepartmentFilters) {
    struct Case {
        int item;
        const char* filter;
    };
    // Item 1 takes the record number of the current person, 25, not its row. Item 2 pads the
    // department key to eight characters, so "5" is followed by seven blanks.
    const Case cases[] = {
        {0, "INSERT = 1"},
        {1, "RECNO() = 25"},
        {2, "SHOP = \"5       \""},
        {3, "1=1"},
    };
    for (const Case& c : cases) {
        whenShown<TFormYslov>([item = c.item](TFormYslov* form) {
            form->RadioGroupFilSpis->button(item)->click();
            EXPECT_EQ(form->RxDBLookComboSpis->isEnabled(), item == 1);
            EXPECT_EQ(form->RxDBLooComShop->isEnabled(), item == 2);
            // The department is set for each item, including those that leave its combo disabled.
            // It is stored in sShop each time but enters the filter only for item 2.
            form->RxDBLooComShop->setKey(QStringLiteral("5"));
            form->SpinEditMes1->setValue(4);
            // A first month of 4 with a last month of 2 is neither swapped nor refused.
            form->SpinEditMes2->setValue(2);  // stored as entered
            click(form, QStringLiteral("ОК"));
        });
        EXPECT_TRUE(YslovBild(true, false, false));
        EXPECT_EQ(CurFilSpis, QString::fromUtf8(c.filter)) << c.item;
        EXPECT_EQ(main("sFilSpis"), QString::fromUtf8(c.filter)) << c.item;
        EXPECT_EQ(main("iFilSpis"), QString::number(c.item));
        EXPECT_TRUE(iniBytes().contains("sShop=5       \r\n"));
        EXPECT_EQ(main("iStartMes"), QStringLiteral("4"));
        EXPECT_EQ(main("iLastMes"), QStringLiteral("2"));
    }
}

TEST_F(ConditionDialogs, ChoosingAPersonMovesTheListToThatCard) {
    whenShown<TFormYslov>([](TFormYslov* form) {
        form->RadioGroupFilSpis->button(1)->click();
        EXPECT_EQ(form->RxDBLookComboSpis->currentText(), QStringLiteral("БОРИСОВ"));
        form->RxDBLookComboSpis->setCurrentIndex(2);
        // Setting the index from code does not count as a user's choice in Qt, so the activated
        // signal is emitted by hand. Row 2 holds record 40.
        emit form->RxDBLookComboSpis->activated(2);
        click(form, QStringLiteral("ОК"));
    });
    EXPECT_TRUE(YslovBild(false, false, false));
    // The choice moves the shared list itself from record 25 to 40, and the filter is then built
    // from that record.
    EXPECT_EQ(persons.currentRecNo(), 40u);
    EXPECT_EQ(CurFilSpis, QStringLiteral("RECNO() = 40"));
}

TEST_F(ConditionDialogs, CancelLeavesTheSettingsFileByteForByte) {
    // The comment line, lower-case section, upper-case key and blanks around the equals sign make
    // a rewrite in another form visible in the byte comparison.
    const QByteArray before =
        "; hand-written\r\n[main]\r\nISTARTMES = 3\r\nsFilSpis=INSERT = "
        "1\r\n\r\n[Firma]\r\nsINN=1\r\n";
    {
        // The inner scope closes the file, which flushes the text before the dialog reads it.
        QFile f(iniPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    whenShown<TFormYslov>([](TFormYslov* form) {
        // The 3 comes from "ISTARTMES" under "[main]", so section and key names are matched
        // without regard to case.
        EXPECT_EQ(form->SpinEditMes1->value(), 3);
        form->RadioGroupFilSpis->button(2)->click();
        form->SpinEditMes2->setValue(5);
        click(form, QStringLiteral("Прекратить"));
    });
    // Cancelling returns false and drops both edits: the filter stays as it was although item 2
    // was clicked, and the last month of 5 is not written.
    EXPECT_FALSE(YslovBild(true, true, true));
    EXPECT_EQ(iniBytes(), before);
    EXPECT_EQ(CurFilSpis, QStringLiteral("INSERT = 1"));
    EXPECT_EQ(dDateSost.date(), QDate(2005, 1, 20));
}

TEST_F(ConditionDialogs, GroupsShownByTheFlags) {
    TFormYslov form(CurrentConditionSources());
    form.showGroups(false, false, false);
    // isVisible is true only while the parents are shown as well, so without this call the
    // positive checks below would fail.
    form.show();
    EXPECT_FALSE(form.GroupBox2->isVisible());
    EXPECT_FALSE(form.GroupBoxNomer->isVisible());
    EXPECT_FALSE(form.GroupBox1->isVisible());
    EXPECT_TRUE(form.DateEditSost->isVisible());
    EXPECT_TRUE(form.RadioGroupFilSpis->button(0)->isVisible());
    // Groups can be switched again on a form already on screen. The first flag governs GroupBox2
    // and the third GroupBox1, while the date and the list choice stay visible whatever the flags.
    form.showGroups(true, false, true);
    EXPECT_TRUE(form.GroupBox2->isVisible());
    EXPECT_FALSE(form.GroupBoxNomer->isVisible());
    EXPECT_TRUE(form.GroupBox1->isVisible());
}

TEST_F(ConditionDialogs, WrongDateIsRefusedAndNothingStored) {
    QStringList shown;
    // The handler stands in for the message box and records its text. It refers to the local list,
    // so the previous handler must be put back before the test ends.
    auto previous = ui::setMessageHandler([&](const ui::Message& m) {
        shown << m.text;
        return ui::Ok;
    });
    TFormYslov form(CurrentConditionSources());
    form.fillFromSettings();
    // February has no 31st day, so the text is well formed but names no date.
    form.DateEditSost->setText(QStringLiteral("31.02.2005"));
    form.ButtonOKClick();
    ui::setMessageHandler(previous);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Дата составления указана неверно.")});
    EXPECT_EQ(iniBytes(), QByteArray("<missing>"));
    // The result stays 0, so the form was not accepted and can be corrected. The missing file
    // above also shows that filling the form writes nothing.
    EXPECT_EQ(form.result(), 0);
}

TEST_F(ConditionDialogs, PeriodStoresBothMonthsEvenWithTheFirstHidden) {
    // The hidden first month still takes its value from the settings. The 3 set here is loaded
    // into the invisible control and written back unchanged.
    ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("iStartMes"), 3);
    whenShown<TFormPeriod>([](TFormPeriod* form) {
        EXPECT_FALSE(form->SpinEditMes1->isVisible());
        EXPECT_TRUE(form->LabelMes1->isVisible());
        EXPECT_TRUE(form->GroupBoxNomSpr->isVisible());
        form->SpinEditNSpr->setValue(77);
        form->SpinEditMes2->setValue(9);
        form->DateEditSost->setDate(QDate(2005, 3, 31));
        click(form, QStringLiteral("ОК"));
    });
    PeriodBild(false, true);
    EXPECT_EQ(main("iNomerSprOne"), QStringLiteral("77"));
    EXPECT_EQ(main("iStartMes"), QStringLiteral("3"));
    EXPECT_EQ(main("iLastMes"), QStringLiteral("9"));
    // From 30.12.1899 to 31.03.2005 is 38442 days, the same day count that the other condition
    // dialog stores.
    EXPECT_EQ(main("iDateSost"), QString::number(QDate(1899, 12, 30).daysTo(QDate(2005, 3, 31))));
    EXPECT_EQ(dDateSost.date(), QDate(2005, 3, 31));
}

TEST_F(ConditionDialogs, PeriodClosedByTheFrameStoresNothing) {
    whenShown<TFormPeriod>([](TFormPeriod* form) {
        form->SpinEditMes2->setValue(9);
        // Closing a Qt dialog by its window frame ends in reject, so this takes the same path. The
        // 9 entered before it is lost and no file is created.
        form->reject();
    });
    PeriodBild(true, false);
    EXPECT_EQ(iniBytes(), QByteArray("<missing>"));
}

TEST_F(ConditionDialogs, EsnCardStoresRegimeAndTheCurrentCard) {
    whenShown<TFormYsl_kESN>([](TFormYsl_kESN* form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Карточка по ЕСН"));
        // Regime 2 is what the form shows when the ESN section holds no value.
        EXPECT_EQ(form->regime(), 2);
        EXPECT_EQ(form->RadioGroupNalog->checkedButton()->text(), QStringLiteral("Обычное"));
        EXPECT_EQ(form->RxDBLookComboSpis->currentText(), QStringLiteral("БОРИСОВ"));
        form->setRegime(1);
        // This caption is in Latin letters, unlike the Cyrillic one on the other dialogs. Since
        // click compares text exactly, the two cannot be interchanged.
        click(form, QStringLiteral("OK"));
    });
    EXPECT_TRUE(YslKESNBild());
    EXPECT_EQ(ProgIni->readInteger(QStringLiteral("ESN"), QStringLiteral("iTipKartESN"), -1), 1);
    // Nobody picked a person here, so the filter falls on the card where the list already stood.
    EXPECT_EQ(CurFilSpis, QStringLiteral("RECNO() = 25"));
    EXPECT_EQ(main("sFilSpis"), QStringLiteral("RECNO() = 25"));
}

// The first round changes the folder and cancels, which stores the old "A:\" and not the new
// folder. The second round confirms, and the chosen folder is stored with a closing backslash.
TEST_F(ConditionDialogs, FileFolderStoredBackWhateverTheAnswer) {
    const QString chosen = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(chosen);
    // Replaces the folder selection with a fixed answer. The chooser is static and refers to a
    // local variable, so it is reset before the test ends.
    TFormPathFile::setFolderChooser([&](QWidget*, const QString&) { return chosen; });
    whenShown<TFormPathFile>([&](TFormPathFile* form) {
        EXPECT_EQ(form->folder(), QStringLiteral("A:\\"));
        // The drive "A:\" is resolved to a folder named A inside the program folder.
        EXPECT_EQ(form->fullName(), dir.filePath(QStringLiteral("A/S1234501.txt")));
        click(form, QStringLiteral("Изменить путь записи"));
        EXPECT_EQ(form->fullName(), chosen + QStringLiteral("/S1234501.txt"));
        click(form, QStringLiteral("Прекратить"));
    });
    EXPECT_FALSE(PathFileGNI(QStringLiteral("S1234501.txt")));
    EXPECT_EQ(main("sPathGNI"), QStringLiteral("A:\\"));
    whenShown<TFormPathFile>([&](TFormPathFile* form) {
        click(form, QStringLiteral("Изменить путь записи"));
        click(form, QStringLiteral("Записать"));
    });
    EXPECT_TRUE(PathFileGNI(QStringLiteral("S1234501.txt")));
    EXPECT_EQ(main("sPathGNI"), chosen + QLatin1Char('\\'));
    TFormPathFile::setFolderChooser(nullptr);
    // Two closing backslashes shrink to one, while the one inside the path stays.
    EXPECT_EQ(WithOneBackslash(QStringLiteral("C:\\out\\\\")), QStringLiteral("C:\\out\\"));
}

TEST_F(ConditionDialogs, LeavingAComboDisablesItAgain) {
    TFormYslov form(CurrentConditionSources());
    form.fillFromSettings();
    form.show();
    // Qt gives keyboard focus only within the active window, so the focus checks below depend on
    // this.
    QApplication::setActiveWindow(&form);
    form.RadioGroupFilSpis->button(2)->click();
    ASSERT_TRUE(form.RxDBLooComShop->isEnabled());
    EXPECT_FALSE(form.RxDBLookComboSpis->isEnabled());
    form.RxDBLooComShop->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form.RxDBLooComShop->hasFocus());
    form.SpinEditMes1->setFocus();
    QApplication::processEvents();
    // Losing focus disables the combo although item 2 is still chosen; another click on the item
    // is the way back to it.
    EXPECT_FALSE(form.RxDBLooComShop->isEnabled());
}
