/*
 * Does the arithmetic, parsing and text form of Money on its raw integer, which counts
 * ten-thousandths. Three rounding rules live side by side. Rounded products and quotients and
 * fromDouble go to the even neighbour through divideHalfEven or nearestEven; parse, roundedTo and
 * toString take halves away from zero; roundedRoubles takes them up, and CurrToRub narrows its
 * result to 32 bits.
 */
#include "platform/text/Money.h"

#include <cmath>
#include <limits>

namespace melta {
namespace {

// n / d rounded to the nearest integer, halves to even.
std::int64_t divideHalfEven(__int128 n, __int128 d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    // Turns truncation into floor division, so the remainder is never negative: -25000 / 10000
    // starts as q -2, r -5000, becomes q -3, r 5000, a tie with q odd, and ends as -2.
    if (r < 0) {
        r += d;
        --q;
    }
    const __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q & 1) != 0)) {
        ++q;
    }
    return static_cast<std::int64_t>(q);
}

std::int64_t nearestEven(long double value) {
    return static_cast<std::int64_t>(std::nearbyintl(value));  // default mode: halves to even
}

std::int64_t pow10(int decimals) {
    std::int64_t p = 1;
    for (int i = 0; i < decimals; ++i) {
        p *= 10;
    }
    return p;
}

}  // namespace

Money Money::fromDouble(long double value) {
    return Money(nearestEven(value * kScale));
}

std::optional<Money> Money::parse(QStringView text) {
    QString s = text.trimmed().toString();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    if (s.isEmpty()) {
        return Money();
    }
    bool negative = false;
    qsizetype pos = 0;
    if (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')) {
        negative = s[0] == QLatin1Char('-');
        pos = 1;
    }
    __int128 whole = 0;
    __int128 frac = 0;
    int fracDigits = 0;
    bool seenDigit = false;
    bool seenPoint = false;
    bool roundUp = false;
    for (; pos < s.size(); ++pos) {
        const QChar c = s[pos];
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            continue;
        }
        // isDigit accepts digits of other scripts as well; the second test drops them. A second
        // point ends here too, so "1,234.5" is not a number.
        if (!c.isDigit() || c.unicode() > '9') {
            return std::nullopt;
        }
        seenDigit = true;
        const int digit = c.unicode() - '0';
        if (!seenPoint) {
            whole = whole * 10 + digit;
            if (whole > std::numeric_limits<std::int64_t>::max() / kScale) {
                return std::nullopt;
            }
        } else if (fracDigits < 4) {
            frac = frac * 10 + digit;
            ++fracDigits;
        } else if (fracDigits == 4) {
            roundUp = digit >= 5;  // fifth decimal: halves away from zero
            ++fracDigits;
        }
    }
    if (!seenDigit) {
        return std::nullopt;
    }
    for (int i = fracDigits; i < 4; ++i) {
        frac *= 10;
    }
    // The carry may run into the whole part: "1.99995" gives 10000 + 9999 + 1 = 20000, which is
    // 2.0000. Decimals after the fifth have no effect.
    std::int64_t raw = static_cast<std::int64_t>(whole * kScale + frac + (roundUp ? 1 : 0));
    return Money(negative ? -raw : raw);
}

Money Money::roundedTo(int decimals) const {
    if (decimals >= 4) {
        return *this;
    }
    const std::int64_t step = pow10(4 - (decimals < 0 ? 0 : decimals));
    // Rounding the magnitude and putting the sign back treats both signs alike: for 2 decimals raw
    // 12350 gives 12400 and -12350 gives -12400.
    const std::int64_t magnitude = raw_ < 0 ? -raw_ : raw_;
    const std::int64_t rounded = (magnitude + step / 2) / step * step;
    return Money(raw_ < 0 ? -rounded : rounded);
}

std::int64_t Money::roundedRoubles() const {
    // floor((raw + 5000) / 10000): raw + 0.01 of a unit never lands exactly on a half.
    const __int128 shifted = static_cast<__int128>(raw_) + kScale / 2;
    // Division truncates towards zero, so a negative remainder means one more step down: -2.51 is
    // raw -25100, shifted -20100, q -2, remainder -100, result -3.
    __int128 q = shifted / kScale;
    if (shifted % kScale < 0) {
        --q;
    }
    return static_cast<std::int64_t>(q);
}

AmountRangeError::AmountRangeError(const QString& amountText)
    : std::range_error("amount out of range: " + amountText.toStdString()),
      message_(QStringLiteral("Сумма %1 вне допустимого диапазона.").arg(amountText)) {}

std::int32_t CurrToRub(Money amount) {
    const std::int64_t roubles = amount.roundedRoubles();
    if (roubles < std::numeric_limits<std::int32_t>::min() ||
        roubles > std::numeric_limits<std::int32_t>::max()) {
        throw AmountRangeError(amount.toString(2));
    }
    return static_cast<std::int32_t>(roubles);
}

QString Money::toString(int decimals) const {
    if (decimals < 0) {
        decimals = 0;
    }
    if (decimals > 4) {
        decimals = 4;
    }
    // Rounded before splitting, so a carry reaches the roubles (1.995 gives 2.00) and -0.004
    // becomes 0.00 without a minus.
    const std::int64_t rounded = roundedTo(decimals).raw_;
    const std::int64_t magnitude = rounded < 0 ? -rounded : rounded;
    QString result = QString::number(magnitude / kScale);
    if (decimals > 0) {
        const std::int64_t frac = (magnitude % kScale) / pow10(4 - decimals);
        result +=
            QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    }
    if (rounded < 0) {
        result.prepend(QLatin1Char('-'));
    }
    return result;
}

Money Money::operator*(Money other) const {
    // Both factors carry the scale, so one is divided out: 1.5 * 0.0001 is 15000 * 1 / 10000, a
    // tie that goes to 2 units.
    return Money(divideHalfEven(static_cast<__int128>(raw_) * other.raw_, kScale));
}

Money Money::operator*(long double factor) const {
    return Money(nearestEven(static_cast<long double>(raw_) * factor));
}

Money Money::operator/(Money other) const {
    if (other.raw_ == 0) {
        return Money();
    }
    // The scale is multiplied in before dividing, or the decimals would be lost: 1 / 3 is 10000 *
    // 10000 / 30000, giving 3333 units.
    return Money(divideHalfEven(static_cast<__int128>(raw_) * kScale, other.raw_));
}

Money Money::operator/(long double divisor) const {
    if (divisor == 0) {
        return Money();
    }
    return Money(nearestEven(static_cast<long double>(raw_) / divisor));
}

}  // namespace melta
