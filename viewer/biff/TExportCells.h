#pragma once
// The cell rectangles of one sheet, each with its cell format, content kind and content
// index (into the string table or the number list), and the merged areas of the sheet.
// Cells stay in insertion order until SortCells. Rectangles are in report units with Right
// and Bottom exclusive; merged areas are inclusive grid indexes. Out-of-range reads give the
// neutral values listed at each accessor; SetKind and SetContent throw std::out_of_range.

#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace melta::biff {

struct CellRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    // Overlap of positive width and height; rectangles that only touch do not intersect.
    bool Intersects(const CellRect& other) const;
    // At least one unit wide and high: the grid place a rectangle without size stands in.
    CellRect Occupied() const;
    CellRect United(const CellRect& other) const;
    bool operator==(const CellRect&) const = default;
};

enum CellKind : std::uint8_t {
    kCellBlank = 0,
    kCellPlainText = 1,
    kCellRichText = 2,
    kCellNumber = 3,
    kCellNumberToo = 4  // read like kCellNumber
};

struct MergeArea {
    std::int32_t FirstRow = -1;
    std::int32_t LastRow = -1;
    std::int32_t FirstColumn = -1;
    std::int32_t LastColumn = -1;
    bool operator==(const MergeArea&) const = default;
};

class TExportCells {
public:
    // The format a cell has when none is named: the workbook's default cell format.
    static constexpr std::int32_t kDefaultFormat = 15;

    int AddCell(const CellRect& rect, std::int32_t format, std::uint8_t kind, std::int32_t content);
    // The first cell (in list order) that intersects the rectangle takes the union of both and
    // its index is returned; -1 when none intersects. A rectangle without width or height
    // counts as one unit wide or high here, so that it meets the cell whose grid place it is in.
    int MergeInto(const CellRect& rect);
    // The first cell other than except that intersects the rectangle (as in MergeInto); -1.
    int FindOverlap(const CellRect& rect, int except = -1) const;
    // The first cell whose rectangle starts at that place (same Top and Left); -1.
    int FindPlace(std::int32_t top, std::int32_t left) const;
    // Takes cell i out; the cells after it move up by one. Ignored out of range.
    void RemoveCell(int i);
    int AddMerge(const MergeArea& area);

    CellRect Rect(int i) const;                 // all -1 out of range
    void SetRect(int i, const CellRect& rect);  // ignored out of range
    std::uint8_t Kind(int i) const;             // 0 out of range
    void SetKind(int i, std::uint8_t kind);
    std::int32_t Format(int i) const;   // 15 out of range
    std::int32_t Content(int i) const;  // -1 out of range
    void SetContent(int i, std::int32_t content);
    int CellCount() const { return int(cells_.size()); }
    int MergeCount() const { return int(merges_.size()); }
    MergeArea GetMergeArea(int i) const;  // all -1 out of range

    // By Top, then by Left; the order of cells with equal Top and Left is not defined.
    void SortCells();
    // One line "<index>: Top=<top> Left=<left>" per cell; false when it cannot be written.
    bool Dump(const QString& fileName) const;
    void Clear();

private:
    struct Cell {
        CellRect rect;
        std::int32_t format;
        std::int32_t content;
        std::uint8_t kind;
    };
    bool InRange(int i) const { return i >= 0 && i < CellCount(); }
    // Cells by horizontal bands of their rectangles, so that the searches look only at the
    // cells near the rectangle. A band may name a cell that has since grown or moved; the
    // rectangle itself is always checked.
    void IndexCell(int i);
    void Reindex();

    std::vector<Cell> cells_;
    std::vector<MergeArea> merges_;
    std::unordered_map<std::int32_t, std::vector<int>> bands_;
};

}  // namespace melta::biff
