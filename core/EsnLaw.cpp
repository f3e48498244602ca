/*
 * Picks the share by the headcount and rounds the product; exactly 30 persons still take the
 * larger share, giving 9.
 */
#include "core/EsnLaw.h"

#include <cmath>

namespace melta {

std::int64_t RegressionExcludedPersons(double averageHeadcount) {
    const EsnRegressionExclusion& rule = kEsnRegressionExclusion;
    const double share = averageHeadcount > rule.headcountLimit ? rule.shareAbove : rule.shareUpTo;
    return static_cast<std::int64_t>(std::nearbyint(averageHeadcount * share));
}

}  // namespace melta
