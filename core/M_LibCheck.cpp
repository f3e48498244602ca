/*
 * Checks typed text character by character. The number checks return the 1-based position of a
 * misfit, or 0 when the text fits, while the other tests return a plain yes or no. The number
 * checks read through at(), whose null QChar past the end fails the digit, letter and separator
 * tests, so input that is too short is reported like a wrong character.
 */
#include "core/M_LibCheck.h"

namespace melta {
namespace {

bool isCyrillicCapital(QChar c) {
    // Covers А to Я in code order; Ё is U+0401, outside this range, and does not count.
    return c >= QChar(0x0410) && c <= QChar(0x042F);
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isRomanLetter(QChar c) {
    return QStringLiteral("CILVX").contains(c);
}

// 1-based character, a null QChar past the end.
QChar at(const QString& s, int pos) {
    return pos >= 1 && pos <= s.size() ? s[pos - 1] : QChar();
}

}  // namespace

int VeriNomDocMask(const QString& mask, const QString& number) {
    const int length = static_cast<int>(number.size());
    int p = 1;
    for (QChar m : mask) {
        const QChar c = at(number, p);
        if (m == QLatin1Char('R')) {
            // The numeral runs to the next hyphen, or to the end of the number when there is none.
            // With mask "R-ББ" and number "IV-АБ", p moves from 1 to 3, and the next mask
            // character then checks the hyphen itself.
            int hyphen = static_cast<int>(number.indexOf(QLatin1Char('-'), p - 1)) + 1;
            if (hyphen == 0)
                hyphen = length + 1;
            if (hyphen == p)
                return p;  // no numeral letter before the hyphen
            for (; p < hyphen; ++p)
                if (!isRomanLetter(at(number, p)))
                    return p;
            continue;
        }
        bool fits = false;
        if (m == QLatin1Char(' ') || m == QLatin1Char('-'))
            fits = c == m;
        else if (m == QLatin1Char('0') || m == QLatin1Char('9'))
            fits = isAsciiDigit(c);
        else if (m == QLatin1Char('S'))
            fits = !c.isNull();
        else if (m == QChar(0x0411))  // "Б"
            fits = isCyrillicCapital(c);
        if (!fits)
            return p;
        ++p;
    }
    // p is now one past the last character the mask covered, so a longer number reports its first
    // surplus character: seven digits against "999999" give 7.
    return length < p ? 0 : p;
}

int VeriNomDoc(const DocMaskLookup& masks, const QString& kindCode, const QString& number) {
    const std::optional<QString> mask = masks(kindCode);
    if (!mask && number.isEmpty())
        return 0;
    // An unknown kind is checked against an empty mask, so whatever was typed for it is refused at
    // position 1.
    return VeriNomDocMask(mask.value_or(QString()), number);
}

int VeriNomPF(const QString& number) {
    int r = 0;
    for (int i = 1; i <= number.size(); ++i) {
        const QChar c = at(number, i);
        if (c != QLatin1Char(' ') && c != QLatin1Char('-') && !isAsciiDigit(c)) {
            r = i;
            break;
        }
    }
    // Each separator test overwrites r, so the last mismatch wins over earlier ones: "123" fails
    // at 4, 8 and 12 and returns 12.
    if (at(number, 4) != QLatin1Char('-'))
        r = 4;
    if (at(number, 8) != QLatin1Char('-'))
        r = 8;
    if (at(number, 12) != QLatin1Char('-') && at(number, 12) != QLatin1Char(' '))
        r = 12;
    if (r != 0)
        return r;
    // Every digit place must hold a digit: a blank is not a zero.
    static constexpr int kDigitPlaces[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14};
    for (int pos : kDigitPlaces)
        if (!isAsciiDigit(at(number, pos)))
            return pos;
    if (number.size() > 14)
        return 15;
    static constexpr int kPlaces[] = {1, 2, 3, 5, 6, 7, 9, 10, 11};
    int sum = 0;
    int weight = 9;
    for (int pos : kPlaces)
        sum += (at(number, pos).unicode() - '0') * weight--;
    // For "112-233-445 95" the weights 9 down to 1 give 95, which matches. Sums of 100 and 101
    // both give "00", the first by keeping two digits, the second by the subtraction.
    while (sum > 100)
        sum -= 101;
    const QString check = QStringLiteral("%1").arg(sum, 3, 10, QLatin1Char('0')).right(2);
    return number.mid(12, 2) == check ? 0 : 14;
}

bool IsFioChars(const QString& text) {
    for (QChar c : text)
        if (!isCyrillicCapital(c) && c != QLatin1Char(' ') && c != QLatin1Char(',') &&
            c != QLatin1Char('-'))
            return false;
    return true;
}

bool IsAdresChars(const QString& text) {
    static const QString kMarks = QStringLiteral("\"'(),-./ ");
    for (QChar c : text)
        if (!isCyrillicCapital(c) && !isAsciiDigit(c) && !kMarks.contains(c))
            return false;
    return true;
}

bool IsUpper(const QString& text) {
    // Text without letters, such as "12", also passes, since toUpper leaves it unchanged.
    return !text.isEmpty() && text == text.toUpper();
}

bool IsTypeStreet(const QString& text, const StreetTypeLookup& types) {
    // Tries what follows each blank, longest first: "A B C" looks up "B C" and then "C". Text
    // without a blank is never looked up.
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i >= 0;
         i = text.indexOf(QLatin1Char(' '), i + 1)) {
        const QString rest = text.mid(i + 1);
        // An empty rest would match any key of the book.
        if (!rest.isEmpty() && types(rest))
            return true;
    }
    return false;
}

int CountComma(const QString& text) {
    return static_cast<int>(text.count(QLatin1Char(',')));
}

Money StrToMoney(const QString& text) {
    if (text.contains(QLatin1Char(',')))
        return Money();
    return Money::parse(text).value_or(Money());
}

}  // namespace melta
