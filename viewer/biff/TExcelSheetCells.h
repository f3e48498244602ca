#pragma once
// The cells of one worksheet, linked to the sheet whose boundaries name their grid places.
// BuildCells prepares them for writing, once, before the sheet is written: in the formatted
// form with merging every grid place a cell covers gets a blank filler in the cell's format
// and a cell over more than one grid place a merged area; otherwise the boundaries where a
// cell starts are marked (kCellStarts); then the cells are sorted.

#include "viewer/biff/BiffStream.h"
#include "viewer/biff/TExportCells.h"

#include <cstdint>

namespace melta::biff {

class TExcelSheetItem;

// The flag of a boundary at which a cell starts.
inline constexpr std::uint8_t kCellStarts = 1;

class TExcelSheetCells : public TExportCells {
public:
    explicit TExcelSheetCells(TExcelSheetItem& sheet) : sheet_(sheet) {}

    void BuildCells(std::uint16_t options);
    // MERGEDCELLS records, only in the formatted form with merging.
    void WriteMerges(BiffStream& stream, std::uint16_t options) const;

private:
    void AddFillers(int cell);
    void MarkStarts();

    TExcelSheetItem& sheet_;
    bool built_ = false;
};

}  // namespace melta::biff
