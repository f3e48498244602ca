#pragma once
// The one routine that draws a new person identifier UNIC: the decimal text of a random
// whole number from 0 to 99 999 998 (at most 8 digits, no leading zeros), drawn again until
// no table that is keyed by UNIC holds it. Two persons must never share their records, so
// every place that gives a card its UNIC (a new card, the repair of empty ones) draws here.
// The caller says what is taken; the random source is injectable for tests.

#include <QString>

#include <cstdint>
#include <functional>

namespace melta {

// Returns a whole number from 0 to kUnicRandomMax.
using UnicRandom = std::function<std::uint32_t()>;
inline constexpr std::uint32_t kUnicRandomMax = 99999998;

// The process's generator, seeded from the system.
UnicRandom defaultUnicRandom();

// True when some table already holds this UNIC (given trimmed, as drawn).
using UnicTaken = std::function<bool(const QString& unic)>;

// Draws until taken says no. Throws XbaseError with a Russian message when a great many
// draws in a row were all taken (a random source that repeats itself).
QString NewUnic(const UnicRandom& random, const UnicTaken& taken);

}  // namespace melta
