/*
 * Holds one process-wide pair of row sources, copied as pointers without taking ownership, and
 * converts dates to day numbers and back.
 */
#include "core/forms/ConditionSources.h"

#include <QDate>

namespace melta {
namespace {

ConditionSources& sources() {
    static ConditionSources s;
    return s;
}

// Day 1 is 31 December 1899 and day 2 is 1 January 1900; earlier dates give negative numbers.
const QDate kDayZero(1899, 12, 30);

}  // namespace

void SetConditionSources(const ConditionSources& s) {
    sources() = s;
}
const ConditionSources& CurrentConditionSources() {
    return sources();
}

int DateToDayNumber(const QDate& date) {
    return static_cast<int>(kDayZero.daysTo(date));
}
QDate DayNumberToDate(int days) {
    return kDayZero.addDays(days);
}

}  // namespace melta
