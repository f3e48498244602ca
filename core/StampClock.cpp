/*
 * Holds one process-wide replaceable clock; StampNow asks it on every call, or the system when
 * empty.
 */
#include "core/StampClock.h"

namespace melta {
namespace {

StampClock& clock() {
    static StampClock current;
    return current;
}

}  // namespace

QDateTime StampNow() {
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void SetStampClock(StampClock clock_) {
    clock() = std::move(clock_);
}

}  // namespace melta
