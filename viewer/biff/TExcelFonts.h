#pragma once
// The fonts of a workbook. Fonts are added while a report is converted; an equal font
// (size, style, colour, pitch and family, character set, face name without regard to case)
// gives the index of the existing entry. The table starts with four entries "Arial Cyr",
// 10 points, black: entries 1 to 3 equal entry 0 and are never returned. Cell formats and
// string runs name a font by entry index + 1 (BIFF8 has no font number 4). The colour of a
// font is an index into the palette's used-colour list; the palette must outlive the table.

#include "platform/report/ReportObject.h"
#include "viewer/biff/BiffStream.h"
#include "viewer/biff/TExcelPalette.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace melta::biff {

// The character set of the fonts of the reports: Cyrillic.
inline constexpr std::uint8_t kCyrillicCharset = 204;

struct TExcelFont {
    double Size = 10;        // points
    std::uint8_t Style = 0;  // report::FontStyleBit
    int ColorIndex = 0;      // into the palette's used colours
    std::uint8_t PitchAndFamily = 0;
    std::uint8_t Charset = kCyrillicCharset;
    QString Face;

    bool SameAs(const TExcelFont& other) const;
};

class TExcelFonts {
public:
    explicit TExcelFonts(TExcelPalette& palette);

    int AddFont(const report::ReportFont& font, std::uint8_t pitchAndFamily = 0,
                std::uint8_t charset = kCyrillicCharset);
    // The index of an entry equal to the font, or -1.
    int FindFont(const TExcelFont& font) const;
    int Count() const { return int(fonts_.size()); }
    const TExcelFont& Font(int i) const { return fonts_[std::size_t(i)]; }
    // One FONT record per entry; the palette must be resolved.
    void WriteFonts(BiffStream& stream) const;

private:
    TExcelPalette& palette_;
    std::vector<TExcelFont> fonts_;
};

}  // namespace melta::biff
