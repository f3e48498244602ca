#pragma once
// NumTools: an amount of money in Russian words for the pay statements and cash orders,
// "Одна тысяча двести тридцать четыре рублей 50 коп.". The whole roubles are written in
// words, the number words declined by gender (the thousands feminine, the rest masculine) and
// by count; the word "рублей " is the same for every count; the kopecks follow as two digits.
// The routines keep no state and read no tables. The sign of an amount is dropped and its
// fraction below one kopeck is cut, not rounded: rounding the amount first is the caller's.
// Every Money amount gets its words, also those whose roubles pass the 32-bit range.

#include "platform/text/Money.h"

#include <QString>

namespace melta {

// The amount in words: NumPropis of the whole roubles, "рублей ", the kopecks padded with
// "0" to two digits and " коп.".
QString SumToPropis(Money amount);

// A whole number given as decimal digits in words, the first letter upper case and a blank at
// the end: "123" gives "Сто двадцать три ". An empty text or all zeros gives "Ноль ". Group
// words exist up to the septillions (27 digits); longer texts have no word for the groups
// above them. A character that is not a decimal digit reads as 0.
QString NumPropis(const QString& digits);

// The form of a word that goes with a count given as text, chosen by its last two
// characters: one for 1, 21, 31 ..., few for 2 to 4, 22 to 24 ..., many for the rest
// (0, 5 to 20, 25 to 30 ...). A text whose last two characters are not a number counts as 0.
QString WordForm(const QString& number, const QString& one, const QString& few,
                 const QString& many);

// The text without its leading characters whose codes are below 33 (blanks and control
// characters); the rest stays as it is.
QString TrimBlanks(const QString& text);

}  // namespace melta
