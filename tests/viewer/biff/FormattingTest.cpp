// Colour palette, fonts, number formats and cell formats, checked as the records' bytes.
#include "BiffRecords.h"

#include "viewer/biff/BiffStream.h"
#include "viewer/biff/TExcelFonts.h"
#include "viewer/biff/TExcelFormats.h"
#include "viewer/biff/TExcelPalette.h"
#include "viewer/biff/TExcelXF.h"

#include <gtest/gtest.h>

#include <functional>

using namespace melta::biff;
using biff_test::hex;
using melta::report::ReportFont;

namespace {

// Red is in the low byte of a Bgr, so 0x123456 is written to the palette record as 56 34 12.
constexpr Bgr kRed = 0x0000FF;
constexpr Bgr kOdd1 = 0x123456;
constexpr Bgr kOdd2 = 0x654321;

ReportFont font(const char* family, double size, std::uint8_t style, Bgr color) {
    ReportFont f;
    f.family = QString::fromUtf8(family);
    f.size = size;
    f.style = style;
    f.color = color;
    return f;
}

// UTF-16 with the low byte first, as the records store text: "A" becomes 41 00.
QByteArray utf16(const char* text) {
    QByteArray out;
    for (QChar c : QString::fromUtf8(text)) {
        out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    }
    return out;
}

TEST(Palette, StandardColoursKeepTheirCodesAndNeedNoRecord) {
    TExcelPalette p;
    // AddColor() gives an index into the colours asked for, not a colour code. Codes exist only
    // after Resolve(), and an equal colour gets the index it had before.
    const int none = p.AddColor(melta::report::kNoColor);
    const int black = p.AddColor(0);
    const int red = p.AddColor(kRed);
    EXPECT_EQ(p.AddColor(kRed), red);
    p.Resolve();
    EXPECT_EQ(p.Code(none), 0);
    EXPECT_EQ(p.Code(black), 8);
    EXPECT_EQ(p.Code(red), 10);
    // An index that was never given out has code 0, the same as no colour.
    EXPECT_EQ(p.Code(99), 0);
    EXPECT_FALSE(p.HasCustomColors());
    BiffStream s;
    p.WritePalette(s);
    EXPECT_EQ(s.Size(), 0);
}

TEST(Palette, OtherColoursTakeSlotsFromTheTopAndTheRecordHoldsAll) {
    TExcelPalette p;
    const int a = p.AddColor(kOdd1);
    const int red = p.AddColor(kRed);
    const int b = p.AddColor(kOdd2);
    p.Resolve();
    // There are 56 slots with codes 8 to 63. Colours outside the standard set take them from the
    // top in the order they were added, and the standard red in between uses up none.
    EXPECT_EQ(p.Code(a), 63);
    EXPECT_EQ(p.Code(b), 62);
    EXPECT_EQ(p.Code(red), 10);
    EXPECT_TRUE(p.HasCustomColors());
    BiffStream s;
    p.WritePalette(s);
    const auto recs = biff_test::records(s.Bytes());
    ASSERT_EQ(recs.size(), 1u);
    EXPECT_EQ(recs[0].number, 146);
    // A 2-byte count and 56 colours of 4 bytes: 2 + 56 * 4 = 226. The colour with code c is at 2 +
    // 4 * (c - 8), so code 10 is at 10.
    ASSERT_EQ(recs[0].data.size(), 226);
    EXPECT_EQ(biff_test::u16(recs[0].data, 0), 56);
    EXPECT_EQ(recs[0].data.mid(2, 4), hex("000000 00"));           // code 8, black
    EXPECT_EQ(recs[0].data.mid(2 + 4 * 2, 4), hex("FF0000 00"));   // code 10, red
    EXPECT_EQ(recs[0].data.mid(2 + 4 * 54, 4), hex("214365 00"));  // code 62
    EXPECT_EQ(recs[0].data.mid(2 + 4 * 55, 4), hex("563412 00"));  // code 63
    EXPECT_EQ(recs[0].data.mid(2 + 4 * 53, 4), hex("993366 00"));  // code 61, standard
}

// The standard colour of slot 55 (code 63, 333333) asked for after a colour of its own has
// been placed: both keep their colours.
TEST(Palette, AStandardColourAskedLaterDoesNotTakeAPlacedSlot) {
    TExcelPalette p;
    const int odd = p.AddColor(kOdd1);
    const int grey = p.AddColor(0x333333);
    p.Resolve();
    // On its own the odd colour would get code 63, as in the test before. The grey owns that code
    // as a standard colour, so the odd one moves down to 62, although it was added first.
    EXPECT_EQ(p.Code(grey), 63);
    EXPECT_EQ(p.Code(odd), 62);
    EXPECT_EQ(p.Slot(55), 0x333333u);
    EXPECT_EQ(p.Slot(54), kOdd1);
}

TEST(Palette, MoreColoursThanSlotsGetCodeZero) {
    TExcelPalette p;
    for (int i = 0; i < 60; ++i) {
        p.AddColor(Bgr(0x010203 + i));
    }
    p.Resolve();
    // Colour i gets code 63 - i, which reaches the lowest code, 8, at i = 55. The last four find
    // no slot.
    EXPECT_EQ(p.Code(0), 63);
    EXPECT_EQ(p.Code(55), 8);
    EXPECT_EQ(p.Code(56), 0);
    EXPECT_EQ(p.Code(59), 0);
}

TEST(Fonts, EqualFontsShareAnEntry) {
    TExcelPalette p;
    TExcelFonts fonts(p);
    // The list starts with four entries, and Arial Cyr 10 in black matches the first of them.
    // Family names compare without regard to case, so the first font that is really new gets index
    // 4.
    EXPECT_EQ(fonts.Count(), 4);
    EXPECT_EQ(fonts.AddFont(font("ARIAL CYR", 10, 0, 0)), 0);
    EXPECT_EQ(fonts.AddFont(font("arial cyr", 10, 0, 0)), 0);
    EXPECT_EQ(fonts.AddFont(font("Arial", 10, 0, 0)), 4);
    EXPECT_EQ(fonts.AddFont(font("Arial", 10, 1, 0)), 5);
    EXPECT_EQ(fonts.AddFont(font("Arial", 10, 0, kRed)), 6);
    EXPECT_EQ(fonts.AddFont(font("Arial", 12, 0, 0)), 7);
    // Same font as entry 4, but the extra arguments differ, and that alone makes a new entry.
    EXPECT_EQ(fonts.AddFont(font("Arial", 10, 0, 0), 0, 1), 8);
    EXPECT_EQ(fonts.AddFont(font("aRiAl", 10, 1, 0)), 5);
    EXPECT_EQ(fonts.Count(), 9);
}

TEST(Formatting, RecordBytes) {
    struct Case {
        const char* name;
        std::function<void(BiffStream&)> write;
        QByteArray expected;
    };
    const Case cases[] = {
        {"first font: Arial Cyr 10 pt black",
         [](BiffStream& s) {
             TExcelPalette p;
             TExcelFonts f(p);
             // Fonts store colour codes, so the palette has to be resolved before they are
             // written; the same goes for the cell formats below.
             p.Resolve();
             BiffStream all;
             f.WriteFonts(all);
             const auto recs = biff_test::records(all.Bytes());
             ASSERT_EQ(recs.size(), 4u);
             // Everything before the second record is the first one with its header. The length 22
             // hex is 34: 14 fixed bytes, 2 for the character count and flag, and 18 for nine
             // characters. The height is in twentieths of a point, so 10 pt is 200, or C8.
             s.WriteBytes(all.Bytes().left(recs[1].offset));
         },
         hex("3100 2200 C800 0000 0800 9001 0000 00 00 CC 00 0901") + utf16("Arial Cyr")},
        {"bold italic underlined struck red 12 pt",
         [](BiffStream& s) {
             TExcelPalette p;
             TExcelFonts f(p);
             // Style 15 sets all four style bits. In the record, italic and struck out share one
             // field (02 + 08 = 0A), bold is the weight 02BC, or 700, and underline has a byte of
             // its own.
             f.AddFont(font("Arial", 12, 15, kRed));
             p.Resolve();
             BiffStream all;
             f.WriteFonts(all);
             // Entries 0 to 3 are there from the start, so the added font is record 4; only its
             // data is compared, without the header.
             s.WriteBytes(biff_test::records(all.Bytes())[4].data);
         },
         hex("F000 0A00 0A00 BC02 0000 01 00 CC 00 0501") + utf16("Arial")},
        {"rouble format 5",
         [](BiffStream& s) {
             TExcelFormats f;
             f.AddFormat(5, QStringLiteral("0\"р.\""));
             f.WriteFormats(s);
         },
         hex("1E04 0F00 0500 0500 01") + utf16("0\"р.\"")},
        {"cell format: thin borders all round, red fill, wrapped",
         [](BiffStream& s) {
             TExcelPalette p;
             TExcelXF xf(p);
             TExcelXFEntry e;
             // Font 4 appears in the record as 5, because BIFF font numbering leaves out 4.
             e.Font = 4;
             // One hex digit per side, each 1 for a thin line. The red fill shows up as code 10 in
             // the last field, 0A20.
             e.Borders = 0x1111;
             e.FillColor = kRed;
             e.Fill = true;
             e.Wrap = true;
             xf.AddXF(e);
             p.Resolve();
             xf.WriteXF(s);
         },
         hex("E000 1400 0500 0000 0100 28 00 00 60 11110804 08040004 0A20")},
        {"cell format: nothing set, rotated, vertical centre",
         [](BiffStream& s) {
             TExcelPalette p;
             TExcelXF xf(p);
             TExcelXFEntry e;
             e.Rotation = 90;
             // The alignment goes into the record as it is, with the rotation in degrees behind
             // it: 90 is 5A.
             e.Alignment = 0x12;
             xf.AddXF(e);
             p.Resolve();
             xf.WriteXF(s);
         },
         hex("E000 1400 0100 0000 0100 12 5A 00 00 00000804 08040000 C020")},
        {"short and long unicode",
         [](BiffStream& s) {
             // The short form has a 1-byte character count and the long form a 2-byte one. Both
             // follow it with the flag 01 and then two bytes per character.
             s.WriteShortUnicode(QStringLiteral("Лист1"));
             s.WriteUnicode(QStringLiteral("ab"));
         },
         hex("0501") + utf16("Лист1") + hex("020001") + utf16("ab")},
        {"hexadecimal bytes", [](BiffStream& s) { s.WriteHexBytes("B6 06 00 0040"); },
         hex("B6060000 40")},
    };
    for (const Case& k : cases) {
        BiffStream s;
        k.write(s);
        // Compared as spaced hex text, so a failure prints readable bytes.
        EXPECT_EQ(s.Bytes().toHex(' '), k.expected.toHex(' ')) << k.name;
    }
}

TEST(CellFormats, EqualFormatsShareAnEntry) {
    TExcelPalette p;
    TExcelXF xf(p);
    TExcelXFEntry a;
    a.Font = 4;
    a.Borders = 0x1111;
    a.FillColor = kOdd1;
    a.Fill = true;
    TExcelXFEntry b = a;
    b.Format = 9;  // the number format takes no part
    EXPECT_EQ(xf.AddXF(a), 0);
    EXPECT_EQ(xf.AddXF(b), 0);
    // Changes one field of a copy of the first format. Each change has to give the next free
    // index, so the numbers below depend on the order of the calls.
    const auto variant = [&](const std::function<void(TExcelXFEntry&)>& change) {
        TExcelXFEntry c = a;
        change(c);
        return xf.AddXF(c);
    };
    EXPECT_EQ(variant([](TExcelXFEntry& e) { e.Font = 5; }), 1);
    EXPECT_EQ(variant([](TExcelXFEntry& e) { e.Borders = 0x1110; }), 2);
    EXPECT_EQ(variant([](TExcelXFEntry& e) { e.BorderColor = kRed; }), 3);
    EXPECT_EQ(variant([](TExcelXFEntry& e) { e.FillColor = kOdd2; }), 4);
    EXPECT_EQ(variant([](TExcelXFEntry& e) { e.Rotation = 90; }), 5);
    EXPECT_EQ(variant([](TExcelXFEntry& e) { e.Alignment = 0x21; }), 6);
    EXPECT_EQ(variant([](TExcelXFEntry& e) { e.Wrap = true; }), 7);
    // The fill colour is unchanged here; switching the fill off is enough to make a different
    // format.
    EXPECT_EQ(variant([](TExcelXFEntry& e) { e.Fill = false; }), 8);
    EXPECT_EQ(variant([](TExcelXFEntry&) {}), 0);
    // The first format and its eight variants; b and the unchanged copy added nothing.
    EXPECT_EQ(xf.Count(), 9);
}

}  // namespace
