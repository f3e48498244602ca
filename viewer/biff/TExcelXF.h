#pragma once
// The cell formats a report's cells need: font, borders, fill, alignment and rotation. Equal
// formats share one entry (the number format does not take part in the comparison). Entry k
// is written after the workbook's 21 fixed cell formats, so cells name it as format 21 + k.
// Colours are passed as BGR values and kept as indexes into the palette's used colours; the
// palette must outlive the table and be resolved before WriteXF.

#include "viewer/biff/BiffStream.h"
#include "viewer/biff/TExcelPalette.h"

#include <cstdint>
#include <vector>

namespace melta::biff {

// BIFF8 line styles of a border side.
enum BorderLine : std::uint8_t {
    kLineNone = 0,
    kLineThin = 1,
    kLineMedium = 2,
    kLineDashed = 3,
    kLineDotted = 4,
    kLineThick = 5,
    kLineDouble = 6,
    kLineHair = 7,
    kLineMediumDashed = 8,
    kLineThinDashDot = 9,
    kLineMediumDashDot = 10,
    kLineThinDashDotDot = 11,
    kLineMediumDashDotDot = 12
};

struct TExcelXFEntry {
    std::int32_t Font = 0;    // font entry index
    std::int32_t Format = 0;  // number format, 0 General
    // Line styles: left bits 0-3, right 4-7, top 8-11, bottom 12-15.
    std::uint16_t Borders = 0;
    Bgr BorderColor = report::kBlack;
    Bgr FillColor = report::kNoColor;
    std::uint8_t Rotation = 0;  // 0 or 90
    // Low byte: horizontal alignment in bits 0-2, vertical in bits 4-6; 20 = bottom, general.
    std::uint16_t Alignment = 0x20;
    bool Wrap = false;
    bool Fill = false;  // solid fill in FillColor
};

// The number of fixed cell formats before the dynamic ones.
inline constexpr int kFixedXFCount = 21;

class TExcelXF {
public:
    struct Stored {
        std::int32_t Font;
        std::int32_t Format;
        std::uint16_t Borders;
        int BorderColorIndex;
        int FillColorIndex;
        std::uint8_t Rotation;
        std::uint16_t Alignment;
        bool Wrap;
        bool Fill;
    };

    explicit TExcelXF(TExcelPalette& palette) : palette_(palette) {}

    int AddXF(const TExcelXFEntry& entry);
    int FindXF(const Stored& entry) const;
    int Count() const { return int(entries_.size()); }
    const Stored& Entry(int i) const { return entries_[std::size_t(i)]; }
    void WriteXF(BiffStream& stream) const;

private:
    TExcelPalette& palette_;
    std::vector<Stored> entries_;
};

}  // namespace melta::biff
