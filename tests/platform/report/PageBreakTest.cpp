/*
 * Puts a table of situations to the three page break decisions: on a request for a new page,
 * before a band is evaluated, and after it, when the real height is known. Each row runs as its
 * own test. The decisions depend on the cursor, the page edges and the band passed in, so no
 * report is prepared here.
 */
#include "platform/report/PageBreak.h"

#include <gtest/gtest.h>

using namespace melta::report;

namespace {

// A page with content from 100 to 1000; the cursor stands at 100 (nothing placed yet), 900
// (room for 100) or 960.
constexpr double kTop = 100;
constexpr double kBottom = 1000;

// The evaluated height reaches only BreakAfterEvaluation; the other two decisions see the template
// height in band.
struct BreakCase {
    const char* name;
    double cursor;
    BandPlacement band;
    double measured;  // the evaluated height
    bool onRequest;
    bool beforeEvaluation;
    bool afterEvaluation;
};

BandPlacement fixed(double height) {
    BandPlacement b;
    b.height = height;
    return b;
}

BandPlacement stretching(double height) {
    BandPlacement b = fixed(height);
    b.stretch = true;
    return b;
}

// Takes and returns a copy, so the helpers can be nested, as in pageBand(asked(fixed(100))).
BandPlacement asked(BandPlacement b) {
    b.newPageAsked = true;
    return b;
}

BandPlacement pageBand(BandPlacement b) {
    b.pageBand = true;
    return b;
}

// The bottom edge still counts as room: 900 + 100 = 1000 stays, 900 + 101 breaks. With the cursor
// at the top no row breaks, however tall the band, since a new page would give no more room.
const BreakCase kCases[] = {
    {"FixedBandThatFits", 900, fixed(100), 100, false, false, false},
    {"FixedBandOneUnitTooHigh", 900, fixed(101), 101, false, true, true},
    {"FixedBandTooHighOnAnEmptyPageStays", kTop, fixed(2000), 2000, false, false, false},
    {"StretchingBandIsMeasuredFirst", 900, stretching(50), 150, false, false, true},
    {"StretchingBandThatStillFits", 900, stretching(50), 100, false, false, false},
    {"StretchingBandOnAnEmptyPageStays", kTop, stretching(50), 5000, false, false, false},
    {"RequestedPageOnAPageWithContent", 200, asked(fixed(10)), 10, true, false, false},
    {"RequestedPageOnAnEmptyPageIsNotStarted", kTop, asked(fixed(10)), 10, false, false, false},
    {"PageBandNeverBreaks", 960, pageBand(asked(fixed(100))), 300, false, false, false},
};

class PageBreakCases : public ::testing::TestWithParam<BreakCase> {};

TEST_P(PageBreakCases, DecidesEachStep) {
    const BreakCase& c = GetParam();
    const PageSpace space{c.cursor, kTop, kBottom};
    EXPECT_EQ(BreakOnRequest(space, c.band), c.onRequest);
    EXPECT_EQ(BreakBeforeEvaluation(space, c.band), c.beforeEvaluation);
    EXPECT_EQ(BreakAfterEvaluation(space, c.band, c.measured), c.afterEvaluation);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(PageBreak, PageBreakCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
