/*
 * Turns a variant into printed text by its stored type. formatValue is the dispatcher: it settles
 * empty values, dates and Booleans first, then sends numbers to formatDate, shortest or
 * formatNumber depending on the pattern, and tries texts as numbers through toNumber. formatNumber
 * and formatDate interpret the pattern themselves and can be called alone. Nothing is kept between
 * calls apart from constant tables and compiled expressions.
 */
#include "platform/report/ValueFormat.h"

#include <QRegularExpression>

#include <cmath>

namespace melta::report {

namespace {

const char* const kMonthsLong[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                   "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
const char* const kMonthsShort[] = {"янв", "фев", "мар", "апр", "май", "июн",
                                    "июл", "авг", "сен", "окт", "ноя", "дек"};

bool isDigitChar(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// One digit placeholder is enough to make a pattern numeric, so "0.00 mm" stays a number format
// although it holds date letters.
bool isDatePattern(const QString& format) {
    static const QRegularExpression letters(QStringLiteral("[dmyDMY]"));
    static const QRegularExpression digits(QStringLiteral("[0#]"));
    return format.contains(letters) && !format.contains(digits);
}

// Whole numbers below 1e15 go through qint64 and get no point. Others are rounded to ten decimals
// and stripped: 12.5 becomes "12.5000000000", then "12.5". The point stops the stripping, so zeros
// of the whole part survive. A tiny negative value ends as "-0", which is turned into "0".
QString shortest(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        return QString::number(qint64(value));
    }
    QString s = QString::number(value, 'f', 10);
    while (s.endsWith(QLatin1Char('0'))) {
        s.chop(1);
    }
    if (s.endsWith(QLatin1Char('.'))) {
        s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

}  // namespace

// Bool is left out on purpose of this list's callers: formatValue prints it as a word and toNumber
// converts it in a branch of its own.
bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
    }
}

double toNumber(const QVariant& value, bool* ok) {
    if (ok) {
        *ok = true;
    }
    if (isNumber(value)) {
        return value.toDouble();
    }
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? 1 : 0;
    }
    QString text = value.toString().trimmed();
    // Empty text, and an invalid value, whose text is empty, give 0 with *ok still true. A caller
    // that must tell blank from zero has to check the text itself, as formatValue does.
    if (text.isEmpty()) {
        return 0;
    }
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool parsed = false;
    const double v = text.toDouble(&parsed);
    if (!parsed || !std::isfinite(v)) {
        if (ok) {
            *ok = false;
        }
        return 0;
    }
    return v;
}

QString formatNumber(double value, const QString& format) {
    QString pattern = format;
    QChar decimalSep = QLatin1Char('.');
    QChar thousandsSep = QLatin1Char(' ');
    const int bar = format.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        pattern = format.left(bar);
        const QString seps = format.mid(bar + 1);
        // Each separator is replaced only if present: "0.00|," changes the decimal separator and
        // keeps the blank for thousands.
        if (!seps.isEmpty()) {
            decimalSep = seps[0];
        }
        if (seps.size() > 1) {
            thousandsSep = seps[1];
        }
    }
    int first = -1;
    int last = -1;
    for (int i = 0; i < pattern.size(); ++i) {
        if (isDigitChar(pattern[i])) {
            if (first < 0) {
                first = i;
            }
            last = i;
        }
    }
    if (first < 0) {
        return pattern;  // no digits: the text itself
    }
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last + 1);
    const QString body = pattern.mid(first, last - first + 1);
    const int point = body.indexOf(QLatin1Char('.'));
    const QString intPart = point >= 0 ? body.left(point) : body;
    const QString fracPart = point >= 0 ? body.mid(point + 1) : QString();
    const bool group = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minFrac = int(fracPart.count(QLatin1Char('0')));
    const int maxFrac = int(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));

    // Rounding comes before the split so that a carry reaches the whole part: 9.99 under "0.0"
    // gives "10.0". The sign is left off here and added at the end, which keeps it out of padding
    // and grouping.
    QString digits = QString::number(std::fabs(value), 'f', maxFrac);
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    QString frac = digits.section(QLatin1Char('.'), 1, 1);
    // Only the places marked '#' may vanish: 1.5 under "0.0#" is first "1.50", then "1.5".
    while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0'))) {
        frac.chop(1);
    }
    // Without a '0' before the point a zero whole part is dropped, so 0.5 under "#.00" prints
    // ".50".
    if (whole == QLatin1String("0") && minInt == 0) {
        whole.clear();
    }
    while (whole.size() < minInt) {
        whole.prepend(QLatin1Char('0'));
    }
    // Runs after padding, so added zeros are grouped too: 5 under "0,000" becomes "0005", then "0
    // 005". Going from right to left keeps the remaining insert positions valid.
    if (group) {
        for (int i = int(whole.size()) - 3; i > 0; i -= 3) {
            whole.insert(i, thousandsSep);
        }
    }
    // The sign depends on the rounded digits, so -0.001 under "0.00" prints "0.00" and not
    // "-0.00".
    const bool negative =
        value < 0 && (digits.contains(QRegularExpression(QStringLiteral("[1-9]"))));
    QString out = whole;
    if (!frac.isEmpty()) {
        out += decimalSep + frac;
    }
    // Zero under "#" or "#.##" has lost all its digits by now and still prints "0".
    if (out.isEmpty()) {
        out = QStringLiteral("0");
    }
    return prefix + (negative ? QStringLiteral("-") : QString()) + out + suffix;
}

QString formatDate(const QDate& date, const QString& pattern) {
    if (!date.isValid()) {
        return QString();
    }
    QString out;
    const QString p = pattern.isEmpty() ? QStringLiteral("dd.mm.yyyy") : pattern;
    // Takes one run of equal letters at a time, ignoring case; the run length n selects the form.
    // Runs of other characters are copied unchanged.
    for (int i = 0; i < p.size();) {
        const QChar c = p[i].toLower();
        int n = 1;
        while (i + n < p.size() && p[i + n].toLower() == c) {
            ++n;
        }
        if (c == QLatin1Char('d')) {
            out += n >= 2 ? QString::number(date.day()).rightJustified(2, QLatin1Char('0'))
                          : QString::number(date.day());
        } else if (c == QLatin1Char('m')) {
            if (n >= 4) {
                out += QString::fromUtf8(kMonthsLong[date.month() - 1]);
            } else if (n == 3) {
                out += QString::fromUtf8(kMonthsShort[date.month() - 1]);
            } else {
                out += n == 2 ? QString::number(date.month()).rightJustified(2, QLatin1Char('0'))
                              : QString::number(date.month());
            }
        } else if (c == QLatin1Char('y')) {
            // One or two letters give the last two digits, padded: 1905 prints "05" under "yy".
            out += n >= 3 ? QString::number(date.year())
                          : QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'));
        } else {
            out += p.mid(i, n);
        }
        i += n;
    }
    return out;
}

QString formatValue(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) {
        return QString();
    }
    switch (value.typeId()) {
        case QMetaType::QDate:
            return formatDate(value.toDate(), format);
        case QMetaType::QDateTime:
            return formatDate(value.toDateTime().date(), format);
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        default:
            break;
    }
    if (isNumber(value)) {
        // Must precede the number formats, since formatNumber would return a pattern without
        // digits as plain text. Flooring drops the time of day: 1.75 is day 1.
        if (isDatePattern(format)) {
            // A number under a date format is a day number counted from 30.12.1899.
            return formatDate(QDate(1899, 12, 30).addDays(qint64(std::floor(value.toDouble()))),
                              format);
        }
        return format.isEmpty() ? shortest(value.toDouble())
                                : formatNumber(value.toDouble(), format);
    }
    const QString text = value.toString();
    if (!format.isEmpty() && format.contains(QRegularExpression(QStringLiteral("[0#]")))) {
        // A number kept as text still takes the number format; other text stays as it is.
        bool ok = false;
        const double v = toNumber(text, &ok);
        // toNumber reports blank text as a valid 0, so without the second test a blank value would
        // print "0.00".
        if (ok && !text.trimmed().isEmpty()) {
            return formatNumber(v, format);
        }
    }
    return text;
}

}  // namespace melta::report
