#pragma once
// One worksheet: its name, its row and column boundaries (report units; each list starts with
// position 0), its cells and its orientation. The export adds boundaries and cells while it
// converts a page; WriteSheet then turns the boundaries into row heights and column widths
// and writes the sheet's substream of records. Excel row r lies between row boundaries r and
// r + 1, column c between column boundaries c and c + 1; a cell sits at the indexes of its
// Top and Left. The string table and the number list the cells name are the workbook's,
// passed in at write time; a sheet is written once.

#include "viewer/biff/BiffOptions.h"
#include "viewer/biff/BiffStream.h"
#include "viewer/biff/TCoordinates.h"
#include "viewer/biff/TExcelNumber.h"
#include "viewer/biff/TExcelSST.h"
#include "viewer/biff/TExcelSheetCells.h"

#include <QString>

namespace melta::biff {

// What a sheet needs of its workbook while it is written.
struct SheetWriteContext {
    std::uint16_t Options = 0;
    BiffFactors Factors;
    const TExcelSST* Strings = nullptr;
    const TExcelNumber* Numbers = nullptr;
    // The dynamic cell formats the workbook writes: a cell may name only these.
    int CellFormats = 0;
    // The folder of the diagnostic dumps Row.txt, Col.txt and cells.txt; none when empty.
    QString DumpFolder;
};

class TExcelSheetItem {
public:
    explicit TExcelSheetItem(const QString& name);
    TExcelSheetItem(const TExcelSheetItem&) = delete;
    TExcelSheetItem& operator=(const TExcelSheetItem&) = delete;

    QString Name() const { return name_; }
    bool Landscape() const { return landscape_; }
    void SetLandscape(bool landscape) { landscape_ = landscape; }

    int AddRowBoundary(std::int32_t position) { return rows_.Add(position); }
    int AddColumnBoundary(std::int32_t position) { return cols_.Add(position); }
    TCoordinates& Rows() { return rows_; }
    TCoordinates& Columns() { return cols_; }
    const TCoordinates& Rows() const { return rows_; }
    const TCoordinates& Columns() const { return cols_; }
    TExcelSheetCells& Cells() { return cells_; }
    const TExcelSheetCells& Cells() const { return cells_; }

    // Settles the grid for writing, once: boundaries within the largest row height and column
    // width, then the cells built (TExcelSheetCells::BuildCells). WriteSheet calls it itself.
    void Prepare(const SheetWriteContext& context);
    // After Prepare: why the sheet cannot be written (a name Excel refuses, more than 256
    // columns or 65536 rows), empty when it can.
    QString CheckLimits() const;

    // The BOUNDSHEET record; its position field is patched by WriteSheet.
    void WriteBoundSheet(BiffStream& stream);
    void WriteSheet(BiffStream& stream, const SheetWriteContext& context);

private:
    void LimitGaps(TCoordinates& list, double limit);
    void WriteSheetSettings(BiffStream& stream) const;
    void WriteColumns(BiffStream& stream, const SheetWriteContext& context) const;
    void WriteRowBlocks(BiffStream& stream, const SheetWriteContext& context);
    int WriteBlockRows(BiffStream& stream, const SheetWriteContext& context, int& r) const;
    void WriteCell(BiffStream& stream, const SheetWriteContext& context, int cell, int row,
                   int col) const;
    void Dump(const SheetWriteContext& context, const QString& name) const;

    QString name_;
    TCoordinates rows_;
    TCoordinates cols_;
    TExcelSheetCells cells_;
    bool landscape_ = false;
    bool prepared_ = false;
    qint64 boundSheetField_ = -1;
    qint64 firstIndexSlot_ = -1;
    int blocks_ = 0;
    int nextCell_ = 0;
};

}  // namespace melta::biff
