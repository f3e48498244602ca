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

// The program's factors are fixed, so that a workbook is the same on every machine: a report
// unit is a pixel at 96 dpi (15 twips), and a column-width unit is 1/256 of a character of
// 7 pixels plus 1.5 (255 / 8.5 = 30 per pixel).
struct BiffFactors {
    double Row = 15;     // twips per report unit
    double Column = 30;  // column-width units per report unit
};

}  // namespace melta::biff
