/*
 * Implements the built-in functions that expressions can call, with the table that gives their
 * names, argument kinds and result types. findExpressionFunction() looks a name up there; the
 * evaluator then computes the arguments and hands them over as an array with their count, and the
 * function returns a new Value or throws through call.fail(). Functions rely on argument types
 * checked beforehand and read the matching Value member directly. Lengths and positions pass
 * through toInt(), and empty dates give blanks or zero instead of an error.
 */
#include "platform/xbase/ExpressionFunctions.h"

#include "platform/text/CodePage.h"
#include "platform/xbase/ExpressionError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace melta::xbase {
namespace {

using Type = Value::Type;

QString checkedText(QString s, const ExpressionCall& call) {
    if (s.size() > kMaxExpressionText) {
        call.fail(QStringLiteral("слишком длинная строка"));
    }
    return s;
}

// A negative length counts as 0; one over the limit fails here, before a string of that size is
// allocated.
int lengthArg(const Value& v, const ExpressionCall& call) {
    const int n = toInt(v.number);
    if (n > kMaxExpressionText) {
        call.fail(QStringLiteral("слишком длинная строка"));
    }
    return std::max(n, 0);
}

// Both forms have 10 characters, so a key built from DTOC keeps its length when the date is empty.
QString dateToDtoc(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("  .  .    ");
}

// A value with no width gets 10 places, plus the point and decimals: 2 decimals give 10 + 2 + 1 =
// 13.
int defaultStrWidth(const Value& v) {
    if (v.width > 0) {
        return v.width;
    }
    return 10 + (v.decimals > 0 ? v.decimals + 1 : 0);
}

// PADL and PADR take a number or a date as their text.
QString padSource(const Value& v) {
    switch (v.type) {
        case Type::Numeric:
            // Trimmed, so that the fill character meets the digits: PADL(5, 3, "0") gives 005.
            return formatStr(v.number, defaultStrWidth(v), v.decimals).trimmed();
        case Type::Date:
            return dateToDtoc(v.date);
        default:
            return v.text;
    }
}

QChar padFill(const Value* args, int count) {
    if (count >= 3 && !args[2].text.isEmpty()) {
        return args[2].text.front();
    }
    return QLatin1Char(' ');
}

// With one argument the number's own width and decimals hold. A given width without decimals means
// none, so STR(2.5, 6) gives five blanks and 3. A width below 1 becomes 10.
Value fnStr(const Value* args, int count, const ExpressionCall& call) {
    const Value& n = args[0];
    int width = defaultStrWidth(n);
    int decimals = n.decimals;
    if (count >= 2) {
        const int w = toInt(args[1].number);
        width = w >= 1 ? w : 10;
        decimals = count >= 3 ? std::max(toInt(args[2].number), 0) : 0;
    }
    if (width > kMaxExpressionText) {
        call.fail(QStringLiteral("слишком длинная строка"));
    }
    // Bounds the fraction formatStr() builds, which could otherwise run to the int maximum. STR(1,
    // 3, 5) is cut to 3 decimals, giving 1.000, which does not fit and becomes ***.
    decimals = std::min(decimals, width);
    return Value::character(formatStr(n.number, width, decimals));
}

// Eight characters with or without a date, and year first, so the texts sort in date order.
Value fnDtos(const Value* args, int, const ExpressionCall&) {
    const QDate& d = args[0].date;
    return Value::character(d.isValid() ? d.toString(QStringLiteral("yyyyMMdd"))
                                        : QString(8, QLatin1Char(' ')));
}

Value fnDtoc(const Value* args, int, const ExpressionCall&) {
    return Value::character(dateToDtoc(args[0].date));
}

Value fnPadl(const Value* args, int count, const ExpressionCall& call) {
    const QString s = padSource(args[0]);
    const int n = lengthArg(args[1], call);
    // A text that is too long loses its right end even when padding on the left: PADL("12345", 3)
    // gives 123.
    if (s.size() >= n) {
        return Value::character(s.left(n));
    }
    return Value::character(QString(n - s.size(), padFill(args, count)) + s);
}

Value fnPadr(const Value* args, int count, const ExpressionCall& call) {
    const QString s = padSource(args[0]);
    const int n = lengthArg(args[1], call);
    if (s.size() >= n) {
        return Value::character(s.left(n));
    }
    return Value::character(s + QString(n - s.size(), padFill(args, count)));
}

// Removes blanks only; tabs and line ends stay, although EMPTY counts them as empty.
QString rtrim(const QString& s) {
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == QLatin1Char(' ')) {
        --end;
    }
    return s.left(end);
}

QString ltrim(const QString& s) {
    qsizetype begin = 0;
    while (begin < s.size() && s[begin] == QLatin1Char(' ')) {
        ++begin;
    }
    return s.mid(begin);
}

Value fnRtrim(const Value* args, int, const ExpressionCall&) {
    return Value::character(rtrim(args[0].text));
}

Value fnLtrim(const Value* args, int, const ExpressionCall&) {
    return Value::character(ltrim(args[0].text));
}

Value fnAlltrim(const Value* args, int, const ExpressionCall&) {
    return Value::character(ltrim(rtrim(args[0].text)));
}

// One character for one: the text keeps its length, as keys need.
Value fnUpper(const Value* args, int, const ExpressionCall&) {
    QString s = args[0].text;
    for (QChar& c : s) {
        c = c.toUpper();
    }
    return Value::character(s);
}

Value fnLower(const Value* args, int, const ExpressionCall&) {
    QString s = args[0].text;
    for (QChar& c : s) {
        c = c.toLower();
    }
    return Value::character(s);
}

Value fnSubstr(const Value* args, int count, const ExpressionCall&) {
    const QString& s = args[0].text;
    const qsizetype len = s.size();
    // A negative start counts from the end: for "ABCDE" and -2 it becomes 5 - 2 + 1 = 4, giving
    // DE. Going past the beginning stops at 1, and 0 also means 1.
    qsizetype start = toInt(args[1].number);
    if (start < 0) {
        start = std::max<qsizetype>(len + start + 1, 1);
    } else if (start == 0) {
        start = 1;
    }
    if (start > len) {
        return Value::character(QString());
    }
    qsizetype n = len - start + 1;
    if (count >= 3) {
        n = std::min<qsizetype>(n, std::max(toInt(args[2].number), 0));
    }
    return Value::character(s.mid(start - 1, n));
}

Value fnLeft(const Value* args, int, const ExpressionCall&) {
    // Without the clamp a negative count would make QString::left() return the whole text.
    return Value::character(args[0].text.left(std::max(toInt(args[1].number), 0)));
}

Value fnRight(const Value* args, int, const ExpressionCall&) {
    return Value::character(args[0].text.right(std::max(toInt(args[1].number), 0)));
}

// Positions count from 1, and indexOf() gives -1 for no match, so the sum is then 0. An empty
// search text is handled first, as indexOf() would find it at the start.
Value fnAt(const Value* args, int, const ExpressionCall&) {
    if (args[0].text.isEmpty()) {
        return Value::numeric(0);
    }
    return Value::numeric(static_cast<double>(args[1].text.indexOf(args[0].text) + 1));
}

// Stands in the table for its name and signature and as the mark isIif() looks for. The evaluator
// has a separate operation for IIF that evaluates one branch; an ordinary call would evaluate
// both, so it throws.
Value fnIif(const Value*, int, const ExpressionCall& call) {
    call.fail(QStringLiteral("IIF"));
}

Value fnRecno(const Value*, int, const ExpressionCall& call) {
    // Width 7 makes STR(RECNO()) a fixed 7 characters, right aligned; a number of 8 digits becomes
    // asterisks.
    return Value::numeric(static_cast<double>(call.row.recNo()), 7);
}

Value fnDeleted(const Value*, int, const ExpressionCall& call) {
    return Value::ofLogical(call.row.deleted());
}

Value fnChr(const Value* args, int, const ExpressionCall&) {
    return Value::character(chrText(toInt(args[0].number)));
}

// Leading blanks, a sign, digits and a fraction; the rest of the text is ignored.
Value fnVal(const Value* args, int, const ExpressionCall&) {
    const QString& s = args[0].text;
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' ')) {
        ++i;
    }
    QByteArray number;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        number.append(s[i].toLatin1());
        ++i;
    }
    int digits = 0;
    int decimals = 0;
    bool point = false;
    // The bound of 64 counts sign and point as well. For "12.50kg" the loop stops at k with 12.50,
    // 4 digits and 2 decimals, so the width is 5.
    for (; i < s.size() && number.size() < 64; ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number.append(c.toLatin1());
            ++digits;
            decimals += point ? 1 : 0;
        } else if (c == QLatin1Char('.') && !point) {
            number.append('.');
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) {
        return Value::numeric(0, 3);
    }
    const int width = std::max(static_cast<int>(number.size()), 3);
    return Value::numeric(std::strtod(number.constData(), nullptr), width, decimals);
}

bool isEmptyValue(const Value& v) {
    switch (v.type) {
        case Type::Character:
            return std::all_of(v.text.begin(), v.text.end(), [](QChar c) {
                return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
                       c == QLatin1Char('\n');
            });
        case Type::Numeric:
            return v.number == 0;
        case Type::Date:
            return !v.date.isValid();
        case Type::Logical:
            return !v.logical;
    }
    return true;
}

Value fnEmpty(const Value* args, int, const ExpressionCall&) {
    return Value::ofLogical(isEmptyValue(args[0]));
}

Value fnLen(const Value* args, int, const ExpressionCall&) {
    return Value::numeric(static_cast<double>(args[0].text.size()));
}

Value fnSpace(const Value* args, int, const ExpressionCall& call) {
    return Value::character(checkedText(QString(lengthArg(args[0], call), QLatin1Char(' ')), call));
}

Value fnYear(const Value* args, int, const ExpressionCall&) {
    const QDate& d = args[0].date;
    // Width 5 leaves a blank before a four-digit year in STR(YEAR(date)).
    return Value::numeric(d.isValid() ? d.year() : 0, 5);
}

Value fnMonth(const Value* args, int, const ExpressionCall&) {
    const QDate& d = args[0].date;
    return Value::numeric(d.isValid() ? d.month() : 0, 3);
}

// Each row holds the name, one character per argument place, the least number of arguments, the
// result type and the function, so SUBSTR takes 2 or 3 arguments. No row has more than three
// places, the size of the evaluator's argument array.
const ExpressionFunction kFunctions[] = {
    {"STR", "NNN", 1, Type::Character, fnStr},
    {"DTOS", "D", 1, Type::Character, fnDtos},
    {"DTOC", "D", 1, Type::Character, fnDtoc},
    {"PADL", "*NC", 2, Type::Character, fnPadl},
    {"PADR", "*NC", 2, Type::Character, fnPadr},
    {"RTRIM", "C", 1, Type::Character, fnRtrim},
    {"TRIM", "C", 1, Type::Character, fnRtrim},
    {"LTRIM", "C", 1, Type::Character, fnLtrim},
    {"ALLTRIM", "C", 1, Type::Character, fnAlltrim},
    {"UPPER", "C", 1, Type::Character, fnUpper},
    {"LOWER", "C", 1, Type::Character, fnLower},
    {"SUBSTR", "CNN", 2, Type::Character, fnSubstr},
    {"LEFT", "CN", 2, Type::Character, fnLeft},
    {"RIGHT", "CN", 2, Type::Character, fnRight},
    {"AT", "CC", 2, Type::Numeric, fnAt},
    {"IIF", "L??", 3, Type::Character, fnIif},
    {"RECNO", "", 0, Type::Numeric, fnRecno},
    {"DELETED", "", 0, Type::Logical, fnDeleted},
    {"CHR", "N", 1, Type::Character, fnChr},
    {"VAL", "C", 1, Type::Numeric, fnVal},
    {"EMPTY", "?", 1, Type::Logical, fnEmpty},
    {"LEN", "C", 1, Type::Numeric, fnLen},
    {"SPACE", "N", 1, Type::Character, fnSpace},
    {"YEAR", "D", 1, Type::Numeric, fnYear},
    {"MONTH", "D", 1, Type::Numeric, fnMonth},
};

}  // namespace

void ExpressionCall::fail(const QString& what) const {
    throw expressionError(text, what, position);
}

// The whole name must match, so SUBST finds nothing. The pointer is into a static table and stays
// valid; an unknown name gives nullptr.
const ExpressionFunction* findExpressionFunction(QStringView name) {
    for (const ExpressionFunction& f : kFunctions) {
        if (name.compare(QLatin1StringView(f.name), Qt::CaseInsensitive) == 0) {
            return &f;
        }
    }
    return nullptr;
}

// Compares the function address rather than the name; nullptr, the result for an unknown name, is
// not IIF.
bool isIif(const ExpressionFunction* function) {
    return function != nullptr && function->eval == fnIif;
}

// Drops the fraction toward zero, so -2.9 gives -2. NaN and huge values are dealt with before the
// cast, because casting a double outside the int range is undefined.
int toInt(double n) {
    if (std::isnan(n)) {
        return 0;
    }
    constexpr double kLimit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(n), -kLimit, kLimit));
}

// The double remainder brings any code into 0..255, negative ones too: -1 % 256 is -1, and adding
// 256 gives 255; 300 gives 44.
QString chrText(int code) {
    const char byte = static_cast<char>(((code % 256) + 256) % 256);
    return text::fromOem(QByteArrayView(&byte, 1));
}

// Returns exactly width characters, or that many asterisks when the number is not finite or too
// long. Width and decimals must not be negative; the decimals become a size_t below.
QString formatStr(double n, int width, int decimals) {
    const QString overflow(width, QLatin1Char('*'));
    if (!std::isfinite(n)) {
        return overflow;
    }
    // Rounding works on the shortest decimal text of the number, so 2.675 (held as
    // 2.67499...) rounds as it was written; halves go away from zero.
    std::array<char, 400> buffer{};
    // In fixed notation the largest double has 309 digits and the smallest need fewer than 330
    // characters, so 400 places are enough.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(n),
                                       std::chars_format::fixed);
    if (written.ec != std::errc()) {
        return overflow;
    }
    const std::string_view shortest(buffer.data(), written.ptr - buffer.data());
    const std::size_t point = shortest.find('.');
    std::string whole(shortest.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view()
                                                         : shortest.substr(point + 1));
    const std::size_t keep = static_cast<std::size_t>(decimals);
    // The first dropped digit decides the rounding. For 9.995 and 2 decimals it is 5: 99 turns to
    // 00, the 9 before the point to 0, and the carry left over adds a leading 1, giving 10.00.
    bool carry = fraction.size() > keep && fraction[keep] >= '5';
    fraction.resize(keep, '0');
    for (std::size_t i = fraction.size(); carry && i > 0; --i) {
        carry = fraction[i - 1] == '9';
        fraction[i - 1] = carry ? '0' : static_cast<char>(fraction[i - 1] + 1);
    }
    for (std::size_t i = whole.size(); carry && i > 0; --i) {
        carry = whole[i - 1] == '9';
        whole[i - 1] = carry ? '0' : static_cast<char>(whole[i - 1] + 1);
    }
    if (carry) {
        whole.insert(whole.begin(), '1');
    }
    // Tested after rounding, so that -0.004 with 2 decimals is written 0.00 without a sign.
    const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    std::string digits = (n < 0 && !zero ? "-" : "") + whole;
    if (keep > 0) {
        digits += '.' + fraction;
    }
    if (static_cast<int>(digits.size()) > width) {
        return overflow;
    }
    return QString(width - static_cast<int>(digits.size()), QLatin1Char(' ')) +
           QString::fromLatin1(digits.data(), static_cast<qsizetype>(digits.size()));
}

}  // namespace melta::xbase
