/*
 * Checks the rules that turn the look and text of a report object into workbook cell values:
 * border lines, alignment, rotation and whether a text is a number. The tests call free functions
 * with tables of inputs and compare the plain values they return, so no workbook or file is made.
 * The border and alignment numbers are codes stored in the workbook, so a changed expectation
 * means a changed file.
 */
#include "viewer/BiffCellRules.h"

#include <gtest/gtest.h>

using namespace melta::viewer::BiffCellRules;
using melta::report::FrameStyle;

// The frame style is first turned into a code, then code and width together choose the line. The
// width at which a thicker line takes over differs: a solid frame changes at 6, a dashed one
// already at 5, and dotted and double frames keep one line at both widths tried.
TEST(BiffCellRules, FrameLineStyles) {
    struct Case {
        FrameStyle style;
        double width;
        int line;
    };
    const Case cases[] = {
        {FrameStyle::Solid, 1, 1},  {FrameStyle::Solid, 5.9, 1}, {FrameStyle::Solid, 6, 5},
        {FrameStyle::Dash, 4.9, 3}, {FrameStyle::Dash, 5, 8},    {FrameStyle::Dot, 1, 4},
        {FrameStyle::Dot, 9, 4},    {FrameStyle::DashDot, 1, 9}, {FrameStyle::DashDot, 5, 10},
        {FrameStyle::Double, 1, 6}, {FrameStyle::Double, 7, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BorderLine(FrameStyleCode(c.style), c.width), c.line)
            << int(c.style) << " " << c.width;
    }
    // Dash-dot-dot exists in the workbook only; unknown codes draw nothing.
    EXPECT_EQ(BorderLine(4, 1), 11);
    EXPECT_EQ(BorderLine(4, 5), 12);
    EXPECT_EQ(BorderLine(6, 1), 0);
    EXPECT_EQ(BorderLine(-1, 1), 0);
}

TEST(BiffCellRules, BorderSidesGoToTheirNibbles) {
    using namespace melta::report;
    EXPECT_EQ(BorderWord(kFrameLeft, 5), 0x0005);
    EXPECT_EQ(BorderWord(kFrameRight, 5), 0x0050);
    EXPECT_EQ(BorderWord(kFrameTop, 5), 0x0500);
    EXPECT_EQ(BorderWord(kFrameBottom, 5), 0x5000);
    EXPECT_EQ(BorderWord(kFrameAll, 1), 0x1111);
    EXPECT_EQ(BorderWord(0, 1), 0);
}

TEST(BiffCellRules, TextCellAlignment) {
    struct Case {
        int alignment;
        bool save;
        int expected;
        int rotation;
    };
    // The input adds a horizontal part 0 to 3, 4 for vertical text, 8 for middle and 16 for
    // bottom. In the result the low nibble is horizontal and the high one vertical: 8 | 2 gives
    // 0x12.
    const Case cases[] = {
        {0, true, 0x01, 0},        // top left
        {1, true, 0x03, 0},        // right
        {2, true, 0x02, 0},        // centre
        {3, true, 0x00, 0},        // justified: general
        {8 | 2, true, 0x12, 0},    // middle centre
        {16 | 1, true, 0x23, 0},   // bottom right
        {4, true, 0x01, 90},       // vertical text
        {16 | 2, false, 0x20, 0},  // not taken over: bottom, general
        {4, false, 0x20, 0},
    };
    for (const Case& c : cases) {
        const TextFormat f = TextCellFormat(c.alignment, true, c.save);
        EXPECT_EQ(f.alignment, c.expected) << c.alignment << c.save;
        EXPECT_EQ(f.rotation, c.rotation) << c.alignment << c.save;
        EXPECT_TRUE(f.wrap);
    }
    // Wrapping follows its own argument and not the alignment.
    EXPECT_FALSE(TextCellFormat(0, false, true).wrap);

    melta::report::ReportObject memo;
    memo.hAlign = melta::report::HAlign::Center;
    memo.vAlign = melta::report::VAlign::Bottom;
    // The reverse step, from an object to the sum used above: bottom 16 + centre 2 = 18, and
    // middle 8 + right 1 = 9.
    EXPECT_EQ(AlignmentCode(memo), 18);
    memo.vAlign = melta::report::VAlign::Center;
    memo.hAlign = melta::report::HAlign::Right;
    EXPECT_EQ(AlignmentCode(memo), 9);
}

TEST(BiffCellRules, NumbersInText) {
    struct Case {
        QString text;
        QChar separator;
        std::optional<double> number;
    };
    // An empty optional means that the text stays text. Blanks around a number are ignored, but a
    // line feed is not, even at the end.
    const Case cases[] = {
        {"1234.5", ',', 1234.5},  // the other separator is tried too
        {"1234,5", ',', 1234.5},
        {"1234,5", '.', 1234.5},
        {"1234.5", '.', 1234.5},
        {" -42 ", '.', -42},
        {"+7", '.', 7},
        {"1e3", '.', 1000},
        {".5", '.', 0.5},
        {"5.", '.', 5},
        {"12 345", '.', std::nullopt},  // digit groups stay text
        {"0", '.', 0},
        {"0.25", '.', 0.25},
        {"0012", '.', std::nullopt},  // identifiers stay text
        {"+0274012345", '.', std::nullopt},
        {"1234567890123456", '.', std::nullopt},
        {"0.0000000000000001", '.', 1e-16},
        {"1.234,5", '.', std::nullopt},
        {"", '.', std::nullopt},
        {" ", '.', std::nullopt},
        {"kg", '.', std::nullopt},
        {"12kg", '.', std::nullopt},
        {"1e", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {"1\n2", '.', std::nullopt},
        {"12\n", '.', std::nullopt},
        {"١٢", '.', std::nullopt},  // digits of other scripts are not numbers
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberOf(c.text, c.separator), c.number)
            << c.text.toStdString() << " " << char(c.separator.unicode());
    }
    EXPECT_EQ(NumberText(42), "42");
    EXPECT_EQ(NumberText(1234.5), "1234.5");
    // The sum is stored as 0.30000000000000004; the text must not show that rounding remainder.
    EXPECT_EQ(NumberText(0.1 + 0.2), "0.3");
}
