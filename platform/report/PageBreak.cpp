/*
 * Decides from plain numbers and flags whether a band starts a new page, one function per step.
 */
#include "platform/report/PageBreak.h"

namespace melta::report {

bool BreakOnRequest(const PageSpace& space, const BandPlacement& band) {
    return !band.pageBand && band.newPageAsked && space.holdsContent();
}

bool BreakBeforeEvaluation(const PageSpace& space, const BandPlacement& band) {
    // With cursor 90, bottom 100 and height 10 the band still fits, as the limit is inclusive.
    return !band.pageBand && !band.stretch && !space.fits(band.height) && space.holdsContent();
}

bool BreakAfterEvaluation(const PageSpace& space, const BandPlacement& band,
                          double measuredHeight) {
    return !band.pageBand && !space.fits(measuredHeight) && space.holdsContent();
}

}  // namespace melta::report
