/*
 * Turns report fonts into workbook font entries and writes them as FONT records. AddFont registers
 * the colour with the palette, looks for an equal entry and appends one when there is none.
 * WriteFonts goes through the entries in index order, so the order of the records matches the
 * indexes handed out. The palette has to be resolved between the last AddFont and the writing, or
 * the colour codes are not those of the fonts.
 */
#include "viewer/biff/TExcelFonts.h"

#include <QtMath>

namespace melta::biff {

bool TExcelFont::SameAs(const TExcelFont& other) const {
    // Sizes are compared exactly, before rounding: 10 and 10.01 points stay two entries although
    // both are written as height 200.
    return Size == other.Size && Style == other.Style && ColorIndex == other.ColorIndex &&
           PitchAndFamily == other.PitchAndFamily && Charset == other.Charset &&
           Face.compare(other.Face, Qt::CaseInsensitive) == 0;
}

TExcelFonts::TExcelFonts(TExcelPalette& palette) : palette_(palette) {
    TExcelFont first;
    first.Face = QStringLiteral("Arial Cyr");
    first.ColorIndex = palette_.AddColor(report::kBlack);
    fonts_.assign(4, first);
}

int TExcelFonts::AddFont(const report::ReportFont& font, std::uint8_t pitchAndFamily,
                         std::uint8_t charset) {
    TExcelFont entry;
    entry.Size = font.size;
    entry.Style = font.style;
    // The colour index takes part in the comparison, so it is needed before the search. The colour
    // stays registered even when an existing entry is returned.
    entry.ColorIndex = palette_.AddColor(font.color);
    entry.PitchAndFamily = pitchAndFamily;
    entry.Charset = charset;
    entry.Face = font.family;
    const int found = FindFont(entry);
    if (found >= 0) {
        return found;
    }
    fonts_.push_back(entry);
    return Count() - 1;
}

int TExcelFonts::FindFont(const TExcelFont& font) const {
    // The lowest match wins, so a font equal to the starting entries gives 0.
    for (int i = 0; i < Count(); ++i) {
        if (fonts_[std::size_t(i)].SameAs(font)) {
            return i;
        }
    }
    return -1;
}

// FONT (49)
// | offset | size | meaning                                              |
// | 0      | 2    | height in twentieths of a point (size × 20)          |
// | 2      | 2    | options: style AND 0A (italic 2, strike-out 8)       |
// | 4      | 2    | palette code of the colour                           |
// | 6      | 2    | weight: 700 bold, 400 normal                         |
// | 8      | 2    | escapement 0                                         |
// | 10     | 1    | underline: 1 single, 0 none                          |
// | 11     | 1    | pitch and family                                     |
// | 12     | 1    | character set                                        |
// | 13     | 1    | 0                                                    |
// | 14     | var  | face name: 1-byte count, option byte 1, UTF-16LE     |
void TExcelFonts::WriteFonts(BiffStream& stream) const {
    for (const TExcelFont& f : fonts_) {
        const qint64 start = stream.BeginRecord(49);
        stream.WriteWord(std::uint16_t(qRound(f.Size * 20)));
        stream.WriteWord(f.Style & 0x0A);
        stream.WriteWord(palette_.Code(f.ColorIndex));
        stream.WriteWord((f.Style & report::kBold) ? 700 : 400);
        stream.WriteWord(0);
        stream.WriteByte((f.Style & report::kUnderline) ? 1 : 0);
        stream.WriteByte(f.PitchAndFamily);
        stream.WriteByte(f.Charset);
        stream.WriteByte(0);
        stream.WriteShortUnicode(f.Face);
        stream.EndRecord(start);
    }
}

}  // namespace melta::biff
