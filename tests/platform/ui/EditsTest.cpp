/*
 * Drives the input widgets and dialogs with simulated keys and checks the text, value and focus
 * that result. Widgets need an application object, so these tests first call
 * melta::test::application(). Modal windows are handled from inside: a timer works the calculator
 * while the key press that opened it is still waiting, and a message handler answers in place of a
 * message box. The translation tests change process-wide settings, and so end by setting the
 * default locale back to C.
 */
#include "platform/ui/Calculator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MoneyEdit.h"
#include "platform/ui/NumberEdit.h"
#include "platform/ui/Translations.h"
#include "platform/ui/UpperLineEdit.h"

#include "support/Application.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace melta::ui;
using melta::Money;

namespace {

// Types text as key presses, Cyrillic included (QTest's clicks know only ASCII).
void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // The line edit inserts the event's text, so the key code does not matter.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

}  // namespace

TEST(DateEdit, ParsesOnlyRealDatesInDayMonthYear) {
    struct Case {
        const char* text;
        QDate date;
    };
    const Case cases[] = {
        {"21.12.2004", QDate(2004, 12, 21)},
        {"29.02.2004", QDate(2004, 2, 29)},
        {"29.02.2005", QDate()},  // no such day
        {"1.1.2004", QDate()},    // the mask has two digits each
        {"  .  .    ", QDate()},
        {"12/21/2004", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateEdit::parse(QString::fromUtf8(c.text)), c.date) << c.text;
}

TEST(DateEdit, TypedDigitsFillTheMaskAndBlankIsAcceptable) {
    melta::test::application();
    DateEdit edit;
    EXPECT_TRUE(edit.isBlank());
    EXPECT_TRUE(edit.isAcceptable());
    EXPECT_FALSE(edit.date().isValid());
    edit.setFocus();
    // Typing starts at the cursor, and the mask skips its dots: 05032005 becomes 05.03.2005.
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("05032005"));
    EXPECT_EQ(edit.text(), QStringLiteral("05.03.2005"));
    EXPECT_EQ(edit.date(), QDate(2005, 3, 5));
    // The mask is full but there is no such day, so this is refused although a blank field is
    // accepted.
    edit.setText(QStringLiteral("31.02.2005"));
    EXPECT_FALSE(edit.isAcceptable());
    // An invalid date empties the field.
    edit.setDate(QDate());
    EXPECT_TRUE(edit.isBlank());
}

TEST(MoneyEdit, TakesCommaForPointAndRefusesThirdDecimal) {
    melta::test::application();
    MoneyEdit edit;
    EXPECT_EQ(edit.text(), QStringLiteral("0.00"));
    // The field starts with 0.00, which would otherwise mix with the typed digits.
    edit.clear();
    // The comma is turned into a point, and the 7 is dropped as a third decimal.
    QTest::keyClicks(&edit, QStringLiteral("1234,567"));
    EXPECT_EQ(edit.text(), QStringLiteral("1234.56"));
    EXPECT_EQ(edit.value(), Money::fromRaw(12345600));
    edit.setValue(Money::fromRaw(12345000));
    EXPECT_EQ(edit.text(), QStringLiteral("1234.50"));
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("12a"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
}

TEST(NumberEdit, KeepsItsDecimalsAndSign) {
    melta::test::application();
    NumberEdit edit(nullptr, 0);
    // With no decimals and no negatives, the minus and the point are refused but the digits around
    // them still go in, which leaves 125.
    QTest::keyClicks(&edit, QStringLiteral("-12.5"));
    EXPECT_EQ(edit.text(), QStringLiteral("125"));
    edit.setAllowNegative(true);
    edit.setDecimals(1);
    edit.clear();
    // One decimal is allowed now, so the second 5 is refused.
    QTest::keyClicks(&edit, QStringLiteral("-12.55"));
    EXPECT_EQ(edit.text(), QStringLiteral("-12.5"));
    EXPECT_DOUBLE_EQ(edit.value(), -12.5);
}

TEST(UpperLineEdit, TurnsCyrillicAndLatinToUpperKeepingTheCursor) {
    melta::test::application();
    UpperLineEdit edit;
    type(&edit, QStringLiteral("иванов ab"));
    EXPECT_EQ(edit.text(), QStringLiteral("ИВАНОВ AB"));
    // The letter goes in at position 2, so the cursor must end at 3; rewriting the text in
    // capitals must not throw it to the end.
    edit.setCursorPosition(2);
    type(&edit, QStringLiteral("ё"));
    EXPECT_EQ(edit.text(), QStringLiteral("ИВЁАНОВ AB"));
    EXPECT_EQ(edit.cursorPosition(), 3);
}

TEST(CalculatorEngine, KeySequences) {
    struct Case {
        const char* keys;
        const char* display;
    };
    // Operations run as they are typed, so 2+3*4 is (2+3)*4. A second point is ignored, 200*15%
    // gives 30, C clears an error, and a result can be carried on with: 9=+1= gives 10.
    const Case cases[] = {
        {"12+30=", "42"},   {"2+3*4=", "20"},  // left to right
        {"10/4=", "2.5"},   {"0.1+0.2=", "0.3"}, {"5-8=", "-3"},     {"200*15%", "30"},
        {"1..5+1=", "2.5"}, {"7/0=", "Ошибка"},  {"7/0=C3+1=", "4"}, {"12←", "1"},
        {"3±", "-3"},       {"9=+1=", "10"},
    };
    for (const Case& c : cases) {
        // A new engine for each row keeps an error or a pending operation from reaching the next
        // one.
        CalculatorEngine e;
        e.pressText(QString::fromUtf8(c.keys));
        EXPECT_EQ(e.display(), QString::fromUtf8(c.display)) << c.keys;
    }
}

TEST(Calculator, KeyboardEntryAndOk) {
    melta::test::application();
    Calculator calc(nullptr, 100);
    // The operation applies to the starting value: 100+25. Return completes it without a typed
    // "=".
    QTest::keyClicks(&calc, QStringLiteral("+25"));
    QTest::keyClick(&calc, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(calc.value(), 125);
}

TEST(EnterNavigation, EnterMovesToTheNextFieldButPressesButtons) {
    melta::test::application();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* first = new QLineEdit(&dialog);
    auto* hidden = new QLineEdit(&dialog);
    auto* second = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("ОК"), &dialog);
    layout->addWidget(first);
    layout->addWidget(hidden);
    layout->addWidget(second);
    layout->addWidget(ok);
    // A hidden field lies between the two visible ones, so plain tab order is not enough: Enter
    // has to skip it.
    hidden->hide();
    // In a QDialog, Enter normally presses the default button. The accepted flag shows that this
    // does not happen while a text field has the focus.
    ok->setDefault(true);
    bool accepted = false;
    QObject::connect(&dialog, &QDialog::accepted, [&] { accepted = true; });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    installEnterNavigation(&dialog);
    dialog.show();
    // hasFocus() is true just in an active window, so the dialog is shown and activated before the
    // focus is set.
    QApplication::setActiveWindow(&dialog);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_FALSE(accepted);
    // The keypad's Enter is a separate key code with its own modifier and must act the same.
    QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(ok->hasFocus());
}

// The columns the file dialog shows for a folder: name, size, kind, date.
static QStringList folderRowOfTheFileDialog() {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    QFileSystemModel model;
    model.setRootPath(dir.path());
    const QModelIndex sub = model.index(dir.filePath(QStringLiteral("sub")));
    // QFileSystemModel reads folders in a background thread, so the event loop has to run until
    // the date column is filled. On a timeout the row is empty and the callers' comparisons fail.
    if (!QTest::qWaitFor(
            [&] { return !model.data(sub.siblingAtColumn(3)).toString().isEmpty(); })) {
        return {};
    }
    QStringList row;
    for (int column = 0; column < 4; ++column) {
        row << model.data(sub.siblingAtColumn(column)).toString();
    }
    return row;
}

TEST(Translations, QtDialogsSpeakRussian) {
    auto& app = melta::test::application();
    ASSERT_TRUE(loadQtTranslations(app));
    // QPlatformTheme is the context under which Qt keeps the texts of its standard buttons.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    // The file dialog's "Тип" column.
    EXPECT_EQ(folderRowOfTheFileDialog().value(2), QStringLiteral("Папка"));
    QLocale::setDefault(QLocale::c());
}

// The file dialog's dates are Russian ("26.12.2026", not "26 Dec 2026") when the programs
// ask for it before their application object exists (as each test process of ctest does).
TEST(Translations, FileDialogDatesAreRussian) {
    // The date setting has to come before the application object, so a process that already has
    // one can't run this test.
    if (QCoreApplication::instance() != nullptr) {
        GTEST_SKIP() << "the application of this process was made before";
    }
    useRussianDates();
    auto& app = melta::test::application();
    loadQtTranslations(app);
    const QString date = folderRowOfTheFileDialog().value(3);
    // The folder was made a moment ago, so its date is today's.
    EXPECT_TRUE(date.contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))))
        << date.toStdString();
    QLocale::setDefault(QLocale::c());
}

TEST(MoneyEdit, CalculatorResultGoesIntoTheField) {
    melta::test::application();
    MoneyEdit edit;
    edit.setValue(Money::fromInt(100));
    bool finished = false;
    QObject::connect(&edit, &QLineEdit::editingFinished, [&] { finished = true; });
    // F4 opens the calculator modally and the key click below does not return until it closes. The
    // timer is therefore set first and fires inside the calculator's own event loop.
    QTimer::singleShot(0, [] {
        auto* calc = qobject_cast<Calculator*>(QApplication::activeModalWidget());
        ASSERT_NE(calc, nullptr);
        // 100*1.5 gives the 150.00 expected in the field.
        QTest::keyClicks(calc, QStringLiteral("*1.5"));
        QTest::keyClick(calc, Qt::Key_Return);
        calc->accept();
    });
    QTest::keyClick(&edit, Qt::Key_F4);
    EXPECT_EQ(edit.text(), QStringLiteral("150.00"));
    // QLineEdit::setText clears the modified flag and does not emit editingFinished, so the field
    // must see to both itself for the result to count as the user's entry.
    EXPECT_TRUE(edit.isModified());
    EXPECT_TRUE(finished);
}

// A folder typed into the folder chooser that does not exist yet is created after a question
// and chosen; answered No, the dialog stays and nothing is made.
TEST(FolderDialog, ATypedNewFolderIsCreatedAfterAQuestion) {
    melta::test::application();
    QTemporaryDir dir;
    // No comes first, while the folder is still missing; after Yes there would be nothing to ask.
    for (const Button answer : {No, Yes}) {
        QStringList questions;
        // The handler refers to variables of this round, so the previous one is put back before
        // they go out of scope.
        const MessageHandler previous = setMessageHandler([&](const Message& m) {
            questions << m.text;
            return answer;
        });
        FolderDialog dialog(nullptr, QStringLiteral("Выбор папки"), dir.path());
        dialog.show();
        // This is the object name Qt gives the name field of its own, non-native file dialog.
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // Neither A nor A/new exists, so one Yes has to create both levels.
        edit->setText(QStringLiteral("A/new"));
        dialog.accept();
        setMessageHandler(previous);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("A/new"));
        EXPECT_EQ(questions,
                  QStringList{QStringLiteral("Папка %1 не существует. Создать ее?").arg(path)});
        EXPECT_EQ(QFileInfo::exists(path), answer == Yes);
        // A dialog that stays open has not set a result yet, and the initial 0 equals Rejected.
        EXPECT_EQ(dialog.result(), answer == Yes ? QDialog::Accepted : QDialog::Rejected);
    }
}
