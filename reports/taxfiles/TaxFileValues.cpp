/*
 * Turns report texts into integers, money and dates for the indicator lines. A text is trimmed,
 * checked against a strict pattern and only then converted; a failure goes to the sink and yields
 * 0 if the sink returns, while a sink that throws ends the conversion there. Money is parsed digit
 * by digit into a 64-bit count of ten-thousandths, so no binary floating point takes part in the
 * rounding.
 */
#include "reports/taxfiles/TaxFileValues.h"

#include <QDate>
#include <QRegularExpression>

namespace melta {

namespace {

QString trimControls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20) {
        ++begin;
    }
    while (end > begin && text.at(end - 1).unicode() <= 0x20) {
        --end;
    }
    return text.mid(begin, end - begin);
}

// Calling an empty std::function throws, so a caller without a sink is simply not told.
void tell(const TaxMessageSink& sink, const QString& text) {
    if (sink) {
        sink(text);
    }
}

// Digits of a decimal text with "." into ten-thousandths, halves away from zero; nullopt when
// the text is no number or too large.
std::optional<std::int64_t> parseDecimal(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString whole = match.captured(2);
    QString frac = match.captured(3);
    // The pattern lets either side of the point be missing, as in "5." or ".5", and so also
    // matches a lone sign, a lone point or an empty text; these are turned away here.
    if (whole.isEmpty() && frac.isEmpty()) {
        return std::nullopt;
    }
    // The fifth decimal decides the rounding, and the sign is applied last, so halves move away
    // from zero. "-1.23456" gives the digits 12345, rounded up to 12346, and ends as -12346, that
    // is -1.2346.
    const bool roundUp = frac.size() > 4 && frac.at(4) >= QLatin1Char('5');
    frac = frac.left(4).leftJustified(4, QLatin1Char('0'));
    QString digits = whole + frac;
    // Leading zeros go first so that the length limit counts only significant digits.
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
        digits.remove(0, 1);
    }
    // Seventeen digits, thirteen of them before the point, fit a 64-bit integer with room for the
    // rounding step.
    if (digits.size() > 17) {
        return std::nullopt;
    }
    std::int64_t raw = digits.toLongLong() + (roundUp ? 1 : 0);
    if (match.captured(1) == QLatin1String("-")) {
        raw = -raw;
    }
    return raw;
}

}  // namespace

std::int32_t StrToIntChecked(const QString& text, const TaxMessageSink& sink) {
    const QString trimmed = trimControls(text);
    if (trimmed.isEmpty() || trimmed == QLatin1String("-")) {
        return 0;
    }
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d+$"));
    bool ok = false;
    const qlonglong value = pattern.match(trimmed).hasMatch() ? trimmed.toLongLong(&ok) : 0;
    // The range is tested on the 64-bit value, before the narrowing cast could change it.
    if (!ok || value < INT32_MIN || value > INT32_MAX) {
        tell(
            sink,
            QStringLiteral("Выражение \"%1\" невозможно преобразовать в целое число").arg(trimmed));
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

Money StrToNumChecked(const QString& text, const TaxMessageSink& sink) {
    const QString trimmed = trimControls(text);
    if (trimmed == QLatin1String("-")) {
        return Money();
    }
    const std::optional<std::int64_t> raw = parseDecimal(trimmed);
    if (!raw) {
        tell(sink,
             QStringLiteral("Выражение \"%1\" невозможно преобразовать в число").arg(trimmed));
        return Money();
    }
    return Money::fromRaw(*raw);
}

QString CommaToPoint(const QString& text) {
    QString result = text;
    result.replace(QLatin1Char(','), QLatin1Char('.'));
    return result;
}

QString IntegerValue(const QString& text, const TaxMessageSink& sink) {
    return QString::number(StrToIntChecked(text, sink));
}

QString IntegerAfterCommaValue(const QString& text, const TaxMessageSink& sink) {
    return IntegerValue(CommaToPoint(text), sink);
}

QString MoneyValue(const QString& text, int decimals, const TaxMessageSink& sink) {
    // Blank cells become "0" here because StrToNumChecked would report an empty text.
    const QString source = trimControls(text).isEmpty() ? QStringLiteral("0") : text;
    return StrToNumChecked(source, sink).toString(decimals);
}

QString DateValue(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy"))
                          : QStringLiteral("00.00.0000");
}

}  // namespace melta
