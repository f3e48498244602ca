#include "viewer/biff/TExcelSheetCells.h"

#include "viewer/biff/BiffOptions.h"
#include "viewer/biff/TExcelSheetItem.h"

#include <algorithm>

namespace melta::biff {

namespace {

bool merging(std::uint16_t options) {
    return (options & kSaveFormat) != 0 && (options & kMergeCell) != 0;
}

}  // namespace

void TExcelSheetCells::BuildCells(std::uint16_t options) {
    if (built_) {
        return;
    }
    built_ = true;
    if (merging(options)) {
        const int count = CellCount();
        for (int i = 0; i < count; ++i) {
            AddFillers(i);
        }
    } else {
        MarkStarts();
    }
    SortCells();
}

// The grid places of cell i other than its top-left one: first the rest of the top row,
// then, column by column, the rows below it.
void TExcelSheetCells::AddFillers(int cell) {
    const TCoordinates& rows = sheet_.Rows();
    const TCoordinates& cols = sheet_.Columns();
    const CellRect r = Rect(cell);
    const int a = rows.IndexOf(r.Top);
    const int b = rows.IndexOf(r.Bottom);
    const int c = cols.IndexOf(r.Left);
    const int d = cols.IndexOf(r.Right);
    if (a < 0 || b <= a || c < 0 || d <= c) {
        return;
    }
    const std::int32_t format = Format(cell);
    auto filler = [&](int row, int col) {
        AddCell(CellRect{cols.Position(col), rows.Position(row), cols.Position(col + 1),
                         rows.Position(row + 1)},
                format, kCellBlank, -1);
    };
    for (int col = c + 1; col < d; ++col) {
        filler(a, col);
    }
    for (int col = c; col < d; ++col) {
        for (int row = a + 1; row < b; ++row) {
            filler(row, col);
        }
    }
    if (b - a > 1 || d - c > 1) {
        AddMerge(MergeArea{a, b - 1, c, d - 1});
    }
}

// Row 0 is marked like every other row: a cell at the very top must stay visible.
void TExcelSheetCells::MarkStarts() {
    TCoordinates& rows = sheet_.Rows();
    TCoordinates& cols = sheet_.Columns();
    for (int i = 0; i < CellCount(); ++i) {
        const CellRect r = Rect(i);
        const int row = rows.IndexOf(r.Top);
        if (row >= 0) {
            rows.SetFlag(row, kCellStarts);
        }
        const int col = cols.IndexOf(r.Left);
        if (col > 0) {
            cols.SetFlag(col, kCellStarts);
        }
    }
}

// MERGEDCELLS (229), at most 1027 areas per record
// | offset | size | meaning                                               |
// | 0      | 2    | number of areas n                                     |
// | 2      | 8×n  | per area: first row, last row, first col, last col   |
void TExcelSheetCells::WriteMerges(BiffStream& stream, std::uint16_t options) const {
    if (!merging(options)) {
        return;
    }
    constexpr int kPerRecord = 1027;
    for (int first = 0; first < MergeCount(); first += kPerRecord) {
        const int n = std::min(kPerRecord, MergeCount() - first);
        stream.WriteRecordHeader(229, std::uint16_t(2 + 8 * n));
        stream.WriteWord(std::uint16_t(n));
        for (int i = first; i < first + n; ++i) {
            const MergeArea m = GetMergeArea(i);
            stream.WriteWord(std::uint16_t(m.FirstRow));
            stream.WriteWord(std::uint16_t(m.LastRow));
            stream.WriteWord(std::uint16_t(m.FirstColumn));
            stream.WriteWord(std::uint16_t(m.LastColumn));
        }
    }
}

}  // namespace melta::biff
