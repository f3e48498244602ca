/*
 * Keeps an amount as formatted text and edits that text key by key. Each key changes the raw
 * string and passes the result through Clean(), which drops the separators and splits the digits
 * anew, and format(), which groups and pads them. The caret is carried across as r, the count of
 * characters to its right, because regrouping changes the text to the left. The value is not
 * stored: TextAsFloat() reads it from the text.
 */
#include "platform/ui/TMoneyEdit.h"

#include <QKeyEvent>

#include <algorithm>

namespace melta::ui {

TMoneyEdit::TMoneyEdit(QWidget* parent) : QLineEdit(parent) {
    resize(120, 24);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    maxLength_ = 16;
    decimals_ = 0;
    setDecimals(2);
}

void TMoneyEdit::setDecimals(int v) {
    if (v <= 0 || v >= maxLength_ - 1) {
        return;
    }
    decimals_ = v;
    // Run again because the width left for the integer part depends on the decimals.
    setMaxLength(maxLength_);
    Reformat();
}

// Hides QLineEdit::setMaxLength() and does not call it; the limit is applied by typeChar() when it
// inserts a character.
void TMoneyEdit::setMaxLength(int v) {
    if (v >= 20 || decimals_ + 1 >= v) {
        return;
    }
    maxLength_ = v;
    // Grouped digits never fill a multiple of four characters: nine digits take 11 and ten take
    // 13. With two decimals, 15 would leave 12 for the integer part, so it becomes 14.
    if ((maxLength_ - decimals_ - 1) % 4 == 0) {
        --maxLength_;
    }
}

QString TMoneyEdit::DisplayFormat() const {
    return QStringLiteral("#,##0.") + QString(decimals_, QLatin1Char('0'));
}

void TMoneyEdit::setSeparators(QChar decimal, QChar thousands) {
    // The value must be read while the old separators are still set, since Clean() finds them in
    // the text by these fields.
    const Money value = TextAsFloat();
    decimal_ = decimal;
    thousands_ = thousands;
    setTextAsFloat(value);
}

QString TMoneyEdit::Clean(const QString& text) const {
    QString s = text;
    s.remove(thousands_);
    s.remove(decimal_);
    const bool negative = s.startsWith(QLatin1Char('-'));
    const QString digits = negative ? s.mid(1) : s;
    // all_of is true for an empty range, so the empty text needs its own test.
    if (digits.isEmpty() ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })) {
        return QStringLiteral("0");
    }
    // The split goes by counting characters from the end, not by where the separator stood:
    // "1,234.56" becomes "123456" and then "1234.56" with two decimals.
    const int at = std::max(0, static_cast<int>(s.size()) - decimals_);
    s.insert(at, decimal_);
    return s;
}

// number: an optional "-", digits, the decimal separator, digits (either side may be empty).
QString TMoneyEdit::format(const QString& number) const {
    QString s = number;
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative) {
        s.remove(0, 1);
    }
    const int point = static_cast<int>(s.indexOf(decimal_));
    QString whole = point < 0 ? s : s.left(point);
    QString fraction = point < 0 ? QString() : s.mid(point + 1);
    // Extra decimals are cut, not rounded, and missing ones filled with zeros: with two decimals
    // "1234.5" ends as "1,234.50".
    fraction = fraction.left(decimals_).leftJustified(decimals_, QLatin1Char('0'));
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) {
        whole.remove(0, 1);
    }
    if (whole.isEmpty()) {
        whole = QStringLiteral("0");
    }
    // Going from right to left keeps the positions still to come valid: "1234567" gets separators
    // at 4 and then at 1.
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) {
        whole.insert(i, thousands_);
    }
    // A zero loses its minus, so "-0.00" becomes "0.00".
    const bool zero = std::all_of(
        s.begin(), s.end(), [this](QChar c) { return c == QLatin1Char('0') || c == decimal_; });
    return (negative && !zero ? QStringLiteral("-") : QString()) + whole + decimal_ + fraction;
}

void TMoneyEdit::Reformat() {
    setText(format(Clean(text())));
}

Money TMoneyEdit::TextAsFloat() const {
    QString s = Clean(text());
    s.replace(decimal_, QLatin1Char('.'));
    // beyond four decimals the fixed point keeps the value rounded
    const int point = static_cast<int>(s.indexOf(QLatin1Char('.')));
    if (point >= 0 && s.size() - point - 1 > 4) {
        // point + 6 keeps the separator and five decimals, one more than the result has:
        // "1.234567" is cut to "1.23456".
        const std::optional<Money> whole = Money::parse(s.left(point + 6));
        return whole ? whole->roundedTo(4) : Money();
    }
    return Money::parse(s).value_or(Money());
}

void TMoneyEdit::setTextAsFloat(Money value) {
    QString s = value.toString(std::min(decimals_, 4));
    s.replace(QLatin1Char('.'), decimal_);
    // Goes straight to format(), which pads the fraction. Clean() would count the split wrongly
    // when there are more than four decimals, as the string then has fewer digits than it expects.
    setText(format(s));
}

// A selection counts as a caret at its right end.
int TMoneyEdit::fromRight() const {
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    return static_cast<int>(text().size()) - start - static_cast<int>(selectedText().size());
}

// With "999.00" and the caret before the point, r is 3; another 9 gives "9,999.00" and the caret
// lands at 8 - 3 = 5, again before the point. setText() emits textChanged but not textEdited, so
// listeners must use the former.
void TMoneyEdit::setTextKeeping(const QString& s, int r) {
    setText(format(Clean(s)));
    setCursorPosition(std::max(0, static_cast<int>(text().size()) - r));
}

void TMoneyEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The base class may select the whole text on focus, so this has to follow it. The caret then
    // goes just before the decimal separator.
    deselect();
    setCursorPosition(std::max(0, static_cast<int>(text().size()) - decimals_ - 1));
}

void TMoneyEdit::typeChar(QChar c) {
    QString s = text();
    const int length = static_cast<int>(s.size());
    int r = fromRight();
    if (c.isDigit()) {
        // In the integer part a digit is inserted and r stays, which leaves the caret behind it: 5
        // typed into "0.00" before the point gives "05.00", shown as "5.00". In the fraction a
        // digit overwrites and the caret moves on; at the very end it is ignored.
        if (r >= decimals_ + 1) {
            if (length < maxLength_) {
                s.insert(length - r, c);
            }
        } else if (r >= 1) {
            s[length - r] = c;
            --r;
        }
    } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
        r = decimals_;
    } else if (c == QLatin1Char('-')) {
        if (length < maxLength_ && !s.startsWith(QLatin1Char('-'))) {
            s.prepend(QLatin1Char('-'));
            // The text is now one longer than length, so this puts the caret right behind the
            // sign.
            r = length;
        }
    }
    setTextKeeping(s, r);
}

void TMoneyEdit::backspace() {
    QString s = text();
    const int length = static_cast<int>(s.size());
    int r = fromRight();
    if (r > decimals_) {
        // r - decimals_ counts the decimal separator and the integer characters to the right. At
        // 4, 8 and so on a thousands separator stands to the left, so the caret steps over it and
        // the digit before it goes: "1,234.56" with r = 6 becomes "234.56".
        if ((r - decimals_) % 4 == 0) {
            ++r;
        }
        if (length - r >= 1) {
            s.remove(length - r - 1, 1);
        }
    } else {
        // Right behind the decimal separator, the step over it makes the last integer digit the
        // one removed.
        if (r == decimals_) {
            ++r;
        }
        if (length - r >= 1) {
            s.remove(length - r - 1, 1);
            if (r <= decimals_) {
                // A fraction digit is replaced by a zero, not just removed, because Clean() relies
                // on a full fraction: "1.56" at the end becomes "1.50".
                s.insert(length - r - 1, QLatin1Char('0'));
                ++r;
            }
        }
    }
    setTextKeeping(s, r);
}

void TMoneyEdit::deleteRight() {
    QString s = text();
    const int length = static_cast<int>(s.size());
    int r = fromRight();
    if (r > decimals_ + 1) {
        // The same stepping for the character to the right: "1,234.56" with r = 7 skips the
        // separator, drops the 2 and becomes "134.56".
        if ((r - decimals_ - 1) % 4 == 0) {
            --r;
        }
        s.remove(length - r, 1);
        --r;
    } else {
        if (r == decimals_ + 1) {
            --r;
        }
        // At the right end there is nothing to delete; elsewhere in the fraction a zero takes the
        // digit's place and the caret moves past it.
        if (r > 0) {
            s.remove(length - r, 1);
            s.insert(length - r, QLatin1Char('0'));
            --r;
        }
    }
    setTextKeeping(s, r);
}

void TMoneyEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace) {
        backspace();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        deleteRight();
        event->accept();
        return;
    }
    // Printable keys end here even when typeChar() has no use for them, so letters never reach the
    // text. Arrows and Ctrl or Alt combinations go to the base class.
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeChar(typed.at(0));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace melta::ui
