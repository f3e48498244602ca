/*
 * Parts the years by last digit: 2004 gives true, 2005 false.
 */
#include "core/LawPeriod.h"

namespace melta {

bool IsYearBefore2005(int year) {
    return year % 10 < 5;
}

}  // namespace melta
