#pragma once
// Money: a fixed-point amount, a 64-bit integer holding the value times 10 000 (the currency
// of the original). Sums and differences are exact; a product or quotient is rounded to the
// Money unit with halves to the even neighbour, as the processor rounds a currency result.
// Texts always use "." as the decimal separator, whatever the locale. Whole roubles for the
// printed forms round halves up (towards plus infinity); a result that does not fit the 32-bit
// integers of the forms is an AmountRangeError for the caller, never a silent 0.

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace melta {

class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;

    static constexpr Money fromRaw(std::int64_t raw) { return Money(raw); }
    static constexpr Money fromInt(std::int64_t whole) { return Money(whole * kScale); }
    // The nearest Money unit to value (halves to even).
    static Money fromDouble(long double value);
    // "1234.56", "-0.5", " 12 " (blanks around are allowed, "," is taken for "."); nullopt when
    // the text is not a number or is out of range. An empty text is 0.
    static std::optional<Money> parse(QStringView text);

    constexpr std::int64_t raw() const { return raw_; }
    long double toLongDouble() const { return static_cast<long double>(raw_) / kScale; }
    double toDouble() const { return static_cast<double>(toLongDouble()); }
    constexpr bool isZero() const { return raw_ == 0; }

    // Fixed-point text with the given number of decimals (0..4), rounded half away from zero:
    // the "#0.00" of the tables for decimals = 2.
    QString toString(int decimals = 2) const;
    // The amount rounded to the given number of decimals (0..4), halves away from zero.
    Money roundedTo(int decimals) const;
    // Whole roubles, an exact half going up: 2.50 gives 3, -2.50 gives -2.
    std::int64_t roundedRoubles() const;

    constexpr Money operator-() const { return Money(-raw_); }
    constexpr Money operator+(Money other) const { return Money(raw_ + other.raw_); }
    constexpr Money operator-(Money other) const { return Money(raw_ - other.raw_); }
    constexpr Money& operator+=(Money other) {
        raw_ += other.raw_;
        return *this;
    }
    constexpr Money& operator-=(Money other) {
        raw_ -= other.raw_;
        return *this;
    }
    Money operator*(Money other) const;
    Money operator*(std::int64_t factor) const { return Money(raw_ * factor); }
    Money operator*(long double factor) const;
    // A zero divisor gives 0, as a guarded division in the calculations does.
    Money operator/(Money other) const;
    Money operator/(long double divisor) const;

    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t raw) : raw_(raw) {}
    std::int64_t raw_ = 0;
};

// An amount outside the range its caller can hold; the message is for the user.
class AmountRangeError : public std::range_error {
public:
    explicit AmountRangeError(const QString& amountText);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Whole roubles of a form as a 32-bit integer (roundedRoubles); throws AmountRangeError
// beyond it.
std::int32_t CurrToRub(Money amount);

}  // namespace melta
