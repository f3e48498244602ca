#pragma once
// The export options of a workbook as bits of one word, and the two factors that turn report
// units into row heights and column widths. The sheet writer reads only kSaveFormat and
// kMergeCell; the other bits are carried for the export filter.

#include <cstdint>

namespace melta::biff {

enum BiffOption : std::uint16_t {
    kSaveFormat = 1,
    kSaveTextCellFormat = 2,
    kSaveFont = 4,
    kSaveFrame = 8,
    kSaveFill = 16,
    kMergeCell = 32,
    kConvertToNumber = 64
};

struct BiffFactors {
    // Twips per report unit: 1440 / the screen's vertical pixels per inch.
    double Row = 15;
    // Column-width units per report unit: 255 / (average character width in pixels of
    // "Arial Cyr" 10 points on the screen + 1.5).
    double Column = 30;

    // The factors of the primary screen; without a screen those of 96 pixels per inch and an
    // average character width of 7 pixels.
    static BiffFactors FromScreen();
};

}  // namespace melta::biff
