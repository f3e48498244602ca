/*
 * Drives the library's modal condition dialogs as a user would and checks what they leave in
 * MELTA.INI. Each test prepares a program folder, creates the data module and installs a callback
 * that finds widgets by name, sets them and clicks OK or Cancel. The callback has to be in place
 * before the exported function is called, because that call returns only when its dialog has
 * closed. The settings are then read back from the file, as parsed values and in places as raw
 * bytes. Tests that depend on the current card select it with SpisGoTo after the module is
 * created.
 */
#include "Fixture.h"
#include "HostProcess.h"
#include "calclib/Ml04_Dll.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>

using namespace melta;
using melta::test::ModalAnswers;

namespace {

ini::IniFile settings() {
    // A new IniFile is built on each call, so a check never goes through an object made before the
    // dialog ran.
    return ini::IniFile(sys::resolvePath(test::ProgramFolder(), QStringLiteral("MELTA.INI")));
}
QString mainText(const char* key) {
    // A missing key reads as an empty string, the default passed here.
    return settings().readString(QStringLiteral("Main"), QString::fromLatin1(key), {});
}
QString sectionText(const char* section, const char* key) {
    return settings().readString(QString::fromLatin1(section), QString::fromLatin1(key), {});
}

template <typename W>
W* child(QWidget* dialog, const char* name) {
    W* w = dialog->findChild<W*>(QString::fromLatin1(name));
    // A widget that is not found is recorded as a failure and returned as null. click() tests for
    // that; callers that use the result directly rely on the name being present.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void click(QWidget* dialog, const char* name) {
    if (auto* b = child<QAbstractButton>(dialog, name)) {
        // QAbstractButton::click() does nothing on a disabled button, so the button must be
        // enabled at this point for the step to count.
        b->click();
    }
}

// Answers the dialog once with what answer does to it.
ModalAnswers answering(std::function<void(QWidget*)> answer) {
    // The flag is shared, so copies of the callback see the same state, and the lambda can change
    // it without being mutable.
    auto done = std::make_shared<bool>(false);
    return ModalAnswers([answer, done](QWidget* dialog) {
        // The flag is set before answer runs: if answer opens a further dialog, the callback is
        // entered again and must not repeat the steps on it.
        if (!*done) {
            *done = true;
            answer(dialog);
        }
    });
}

// Raw bytes show what the parsed values hide, such as trailing blanks, and let a Cancel test
// compare the whole file at once.
QByteArray iniBytes() {
    QFile f(sys::resolvePath(test::ProgramFolder(), QStringLiteral("MELTA.INI")));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A department for the department lookup.
void chooseFirstShop(QWidget* dialog) {
    // The department list is disabled until this choice is made, so the click has to precede the
    // checks on the list.
    click(dialog, "RadioGroupFilSpis_2");
    auto* shops = child<QComboBox>(dialog, "RxDBLooComShop");
    // A failed ASSERT leaves only this helper; the calling callback goes on to click OK, so the
    // dialog still closes.
    ASSERT_TRUE(shops->isEnabled());
    ASSERT_GT(shops->count(), 0);
    shops->setCurrentIndex(0);
}

}  // namespace

// Pay slips: OK stores the persons, the month and the department, and the filter of the
// department; Cancel stores nothing and answers false.
TEST(YslovKvit, OkStoresCancelDoesNot) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ModalAnswers quiet;
    ASSERT_TRUE(::MeltaDataModCreat());
    {
        ModalAnswers answers = answering([](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Условия отчета"));
            EXPECT_FALSE(child<QComboBox>(dialog, "RxDBLooComShop")->isEnabled());
            chooseFirstShop(dialog);
            EXPECT_FALSE(child<QComboBox>(dialog, "RxDBLookComboSpis")->isEnabled());
            child<QSpinBox>(dialog, "SpinEditMes2")->setValue(5);
            click(dialog, "ButtonOK");
        });
        EXPECT_TRUE(::YslovKvit());
    }
    // The settings file keeps the code padded to 8; its reader drops the blanks.
    const QString shop = mainText("sShop");
    EXPECT_FALSE(shop.isEmpty());
    // A code "01", for example, must be in the file as "01" followed by six blanks. The filter
    // checked below carries the same padding inside its quotes.
    EXPECT_TRUE(iniBytes().contains("sShop=" + shop.leftJustified(8).toLatin1()));
    EXPECT_EQ(mainText("iFilSpis"), QStringLiteral("2"));
    EXPECT_EQ(mainText("iLastMes"), QStringLiteral("5"));
    EXPECT_EQ(mainText("sFilSpis"),
              QStringLiteral("SHOP = \"") + shop.leftJustified(8) + QLatin1Char('"'));

    // Taken after the OK run, which stored choice 2 and month 5. The Cancel run picks 3 and 9, so
    // anything it wrote would change the bytes.
    const QByteArray before = iniBytes();
    {
        ModalAnswers answers = answering([](QWidget* dialog) {
            click(dialog, "RadioGroupFilSpis_3");
            child<QSpinBox>(dialog, "SpinEditMes2")->setValue(9);
            click(dialog, "ButtonCancel");
        });
        EXPECT_FALSE(::YslovKvit());
    }
    EXPECT_EQ(iniBytes(), before);
    ::MeltaDataModDestroy();
}

// Pay statements: the current card of the library for "-", the period, the date and one
// withholding kind with its name.
TEST(YslovVed, OkStoresPeriodDateKindAndCard) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ModalAnswers quiet;
    ASSERT_TRUE(::MeltaDataModCreat());
    ASSERT_TRUE(::SpisGoTo(4));
    {
        ModalAnswers answers = answering([](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Условия подготовки отчета"));
            click(dialog, "RadioGroupFilSpis_1");
            EXPECT_TRUE(child<QComboBox>(dialog, "RxDBLookComboSpis")->isEnabled());
            child<QSpinBox>(dialog, "SpinEditMes1")->setValue(2);
            child<QSpinBox>(dialog, "SpinEditMes2")->setValue(7);
            child<QLineEdit>(dialog, "DateEditSost")->setText(QStringLiteral("15.03.2004"));
            auto* kinds = child<QComboBox>(dialog, "RxDBLoComVidNY");
            // The list of kinds follows the radio group: disabled at first, enabled once button 1
            // is clicked.
            EXPECT_FALSE(kinds->isEnabled());
            click(dialog, "RadioGroupVidNY_1");
            EXPECT_TRUE(kinds->isEnabled());
            // The kind is picked by its visible text, so the test does not depend on its position
            // in the list.
            kinds->setCurrentIndex(kinds->findText(QStringLiteral("Алименты")));
            click(dialog, "ButtonOK");
        });
        EXPECT_TRUE(::YslovVed());
    }
    EXPECT_EQ(mainText("iFilSpis"), QStringLiteral("1"));
    // The 4 comes from SpisGoTo(4) above; nothing in the callback selects a card.
    EXPECT_EQ(mainText("sFilSpis"), QStringLiteral("RECNO() = 4"));
    EXPECT_EQ(mainText("iStartMes"), QStringLiteral("2"));
    EXPECT_EQ(mainText("iLastMes"), QStringLiteral("7"));
    // The date is stored as a count of days from 30.12.1899, which makes 15.03.2004 the number
    // 38061.
    EXPECT_EQ(mainText("iDateSost"),
              QString::number(QDate(1899, 12, 30).daysTo(QDate(2004, 3, 15))));
    EXPECT_EQ(sectionText("Vedom", "iFilVidNY"), QStringLiteral("1"));
    EXPECT_EQ(sectionText("Vedom", "sVidNY"), QStringLiteral("2"));
    EXPECT_EQ(sectionText("Vedom", "sNameNY"), QStringLiteral("Алименты"));

    const QByteArray before = iniBytes();
    {
        // Cancel is clicked with nothing changed, so this shows that merely opening and closing
        // the dialog writes nothing.
        ModalAnswers answers = answering([](QWidget* dialog) { click(dialog, "ButtonCancel"); });
        EXPECT_FALSE(::YslovVed());
    }
    EXPECT_EQ(iniBytes(), before);
    ::MeltaDataModDestroy();
}

// FSS-4: a stored last month of 1 or 2 shows as 3; OK stores the payer kind too.
TEST(YslovFSS, LastMonthAtLeastThreeAndPayerKind) {
    // The key is written by the folder callback, so the library finds the 2 already stored when it
    // starts.
    MELTA_IN_PROGRAM_FOLDER(
        [](const QString& folder) { test::SetIniKey(folder, QStringLiteral("iLastMes"), "2"); });
    ModalAnswers quiet;
    ASSERT_TRUE(::MeltaDataModCreat());
    {
        ModalAnswers answers = answering([](QWidget* dialog) {
            EXPECT_EQ(child<QSpinBox>(dialog, "SpinEditMes2")->value(), 3);
            click(dialog, "RadioGroupFilSpis_3");
            click(dialog, "RadioGroupPlatESN_1");
            child<QLineEdit>(dialog, "DateEditSost")->setText(QStringLiteral("01.04.2004"));
            click(dialog, "ButtonOK");
        });
        EXPECT_TRUE(::YslovFSS());
    }
    // The callback never touches the month, so the 3 shown in place of the stored 2 is what OK
    // writes back.
    EXPECT_EQ(mainText("iLastMes"), QStringLiteral("3"));
    // Choice 3 stores a condition that is true for every record.
    EXPECT_EQ(mainText("sFilSpis"), QStringLiteral("1=1"));
    EXPECT_EQ(sectionText("FSS", "iOnlyBmYp"), QStringLiteral("1"));

    const QByteArray before = iniBytes();
    {
        ModalAnswers answers = answering([](QWidget* dialog) {
            click(dialog, "RadioGroupFilSpis_0");
            click(dialog, "ButtonCancel");
        });
        EXPECT_FALSE(::YslovFSS());
    }
    EXPECT_EQ(iniBytes(), before);
    ::MeltaDataModDestroy();
}

// The report conditions of the core's dialog, over the library's cards: "-" names the
// card the host selected.
TEST(YslovBild, CurrentCardOfTheLibrary) {
    MELTA_IN_PROGRAM_FOLDER(nullptr);
    ModalAnswers quiet;
    ASSERT_TRUE(::MeltaDataModCreat());
    ASSERT_TRUE(::SpisGoTo(6));
    {
        ModalAnswers answers = answering([](QWidget* dialog) {
            // isVisibleTo(dialog) asks whether the box would show along with its dialog, so the
            // answer does not depend on the dialog being on screen yet.
            EXPECT_FALSE(child<QWidget>(dialog, "GroupBox2")->isVisibleTo(dialog));
            EXPECT_TRUE(child<QWidget>(dialog, "GroupBoxNomer")->isVisibleTo(dialog));
            EXPECT_GT(child<QComboBox>(dialog, "RxDBLookComboSpis")->count(), 0);
            // The "-" button is found by its caption among all the buttons of the dialog, not by
            // object name.
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
                if (b->text() == QStringLiteral("-")) {
                    b->click();
                }
            }
            click(dialog, "ButtonOK");
        });
        EXPECT_TRUE(::YslovBild(false, true, false));
    }
    EXPECT_EQ(mainText("sFilSpis"), QStringLiteral("RECNO() = 6"));
    ::MeltaDataModDestroy();
}
