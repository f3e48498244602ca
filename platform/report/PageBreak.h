#pragma once
// The page-break decisions of the preparation, apart from it, so that they are tested as a
// table of cases. The space is the page the preparation is filling: the cursor (where the next
// band goes), the top of its content area (below the page header) and the bottom of the area
// bands may fill. A page "holds content" once the cursor stands below the content top.
//
// A band is placed in three steps, each of which may start a new page first:
// 1. a new page is asked for (the band's script, or startNewPage) and the page holds content;
// 2. a band of fixed height does not fit below the cursor and the page holds content; it is
//    placed before it is evaluated, so that its texts see the page they print on;
// 3. the evaluated (stretched) height does not fit and the page holds content; the band is
//    evaluated again on the new page.
// A page band (a page header, or a band printed while one is printed) never breaks, and a band
// on a page that holds nothing stays there even when it does not fit, so that the preparation
// always advances.

namespace melta::report {

struct PageSpace {
    double cursor = 0;
    double contentTop = 0;
    double bottom = 0;

    bool holdsContent() const { return cursor > contentTop; }
    bool fits(double height) const { return cursor + height <= bottom; }
};

struct BandPlacement {
    bool pageBand = false;      // never breaks
    bool newPageAsked = false;  // by the band's script or its startNewPage
    bool stretch = false;       // its height is known only once evaluated
    double height = 0;          // the designed height
};

// Step 1: a new page before the band, on request.
bool BreakOnRequest(const PageSpace& space, const BandPlacement& band);
// Step 2: a new page before a band of fixed height is evaluated.
bool BreakBeforeEvaluation(const PageSpace& space, const BandPlacement& band);
// Step 3: a new page for the band whose evaluated height is measuredHeight.
bool BreakAfterEvaluation(const PageSpace& space, const BandPlacement& band, double measuredHeight);

}  // namespace melta::report
