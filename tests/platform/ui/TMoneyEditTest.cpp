// The formatted amount edit: keys as edits of the formatted text, the caret counted from the
// right, the limits of MaxLength and Decimals, the value as Money.
#include "platform/ui/TMoneyEdit.h"

#include "support/Application.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace melta::ui;
using melta::Money;

namespace {

// '\b' Backspace, '\x7f' Delete, any other character typed.
void press(TMoneyEdit& e, const char* keys) {
    for (const char* k = keys; *k != '\0'; ++k) {
        // Backspace and Delete go out as key codes without text. Other characters go out as text
        // under Key_unknown, so the edit can recognise them only by their text.
        const int key = *k == '\b' ? Qt::Key_Backspace : *k == '\x7f' ? Qt::Key_Delete : 0;
        QKeyEvent event(QEvent::KeyPress, key == 0 ? Qt::Key_unknown : key, Qt::NoModifier,
                        key == 0 ? QString(QChar::fromLatin1(*k)) : QString());
        QApplication::sendEvent(&e, &event);
    }
}

}  // namespace

TEST(TMoneyEdit, KeysEditTheFormattedText) {
    melta::test::application();
    const struct {
        const char* start;
        int caret;  // from the left; -1: the focus puts it
        const char* keys;
        const char* text;
        int caretAfter;
    } cases[] = {
        {"1234.56", -1, "", "1,234.56", 5},
        {"1234.56", -1, "7", "12,347.56", 6},
        {"0", 2, "5", "0.50", 3},
        {"0", 2, "57", "0.57", 4},
        {"0", 2, "578", "0.57", 4},
        {"123.56", 4, "\b", "12.56", 2},
        {"123.56", 6, "\b", "123.50", 5},
        {"1234.56", 2, "\b", "234.56", 0},
        {"123.56", 4, "\x7f", "123.06", 5},
        {"123.56", 3, "\x7f", "123.06", 5},
        {"12", 0, "-", "-12.00", 1},
        {"12", 0, "--", "-12.00", 1},
        {"12", 2, "a", "12.00", 2},
        {"12", 1, ".", "12.00", 3},
        {"12", 1, ",", "12.00", 3},
        {"1234567890", -1, "1", "1,234,567,890.00", 13},
        {"123456789", -1, "1", "1,234,567,891.00", 13},
    };
    // For "0" with the caret at 2, the text is 0.00: 5 overwrites the first decimal, 7 the second,
    // and 8 finds no place left. Backspace at 4 in 123.56 steps over the point and removes the 3.
    // An eleventh digit would make 12,345,678,901.00, 17 characters against a limit of 16, so it
    // is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.keys);
        TMoneyEdit e;
        e.setTextAsFloat(*Money::parse(QString::fromLatin1(c.start)));
        // The caret is left where focus puts it, just before the point: 5 in 1,234.56.
        if (c.caret < 0) {
            QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(&e, &focus);
        } else {
            e.setCursorPosition(c.caret);
        }
        press(e, c.keys);
        EXPECT_EQ(e.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(e.cursorPosition(), c.caretAfter);
    }
}

TEST(TMoneyEdit, LimitsOfMaxLengthAndDecimals) {
    melta::test::application();
    TMoneyEdit e;
    EXPECT_EQ(e.MaxLength(), 16);
    EXPECT_EQ(e.Decimals(), 2);
    EXPECT_EQ(e.DisplayFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(e.text(), QStringLiteral("0.00"));
    const struct {
        int set;
        int maxLength;
    } lengths[] = {{15, 14}, {17, 17}, {20, 17}, {3, 17}, {16, 16}};
    // The cases share one edit, so their order matters: 20 and 3 are refused and leave the 17 set
    // before them. 15 becomes 14, as nine digits with separators and two decimals take 14
    // characters and ten take 16.
    for (const auto& c : lengths) {
        e.setMaxLength(c.set);
        EXPECT_EQ(e.MaxLength(), c.maxLength) << c.set;
    }
    // Neither 0 nor MaxLength - 1, here 15, is accepted; both leave the 2 decimals in place.
    e.setDecimals(0);
    EXPECT_EQ(e.Decimals(), 2);
    e.setDecimals(e.MaxLength() - 1);
    EXPECT_EQ(e.Decimals(), 2);
    e.setDecimals(3);
    EXPECT_EQ(e.text(), QStringLiteral("0.000"));
    EXPECT_EQ(e.DisplayFormat(), QStringLiteral("#,##0.000"));
}

TEST(TMoneyEdit, ValueIsMoneyAndCleanReadsTheDigits) {
    melta::test::application();
    TMoneyEdit e;
    e.setTextAsFloat(*Money::parse(QStringLiteral("-98765432.1")));
    EXPECT_EQ(e.text(), QStringLiteral("-98,765,432.10"));
    EXPECT_EQ(e.TextAsFloat(), *Money::parse(QStringLiteral("-98765432.10")));
    // The digits are read with the last two as decimals, wherever the point stood: 12.5 gives 125
    // and so 1.25. Text without digits gives 0.
    EXPECT_EQ(e.Clean(QStringLiteral("12.5")), QStringLiteral("1.25"));
    EXPECT_EQ(e.Clean(QStringLiteral("1,234.56")), QStringLiteral("1234.56"));
    EXPECT_EQ(e.Clean(QStringLiteral("abc")), QStringLiteral("0"));
    // The first argument is the decimal separator, the second the thousands one. The text is
    // formatted anew while the value stays the same.
    e.setSeparators(QLatin1Char(','), QLatin1Char(' '));
    EXPECT_EQ(e.text(), QStringLiteral("-98 765 432,10"));
    EXPECT_EQ(e.TextAsFloat(), *Money::parse(QStringLiteral("-98765432.10")));
}
