#pragma once
// The clock of the time stamps that files of the program carry (the income-statement file's
// "ИдФайл:"). It is the local time unless a test has set its own, so written files can be
// compared byte for byte.

#include <QDateTime>

#include <functional>

namespace melta {

using StampClock = std::function<QDateTime()>;

// The moment to stamp now.
QDateTime StampNow();
// Replaces the clock; an empty one restores the local time.
void SetStampClock(StampClock clock);

}  // namespace melta
