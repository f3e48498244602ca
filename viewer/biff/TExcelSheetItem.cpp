#include "viewer/biff/TExcelSheetItem.h"

#include "viewer/biff/TExcelXF.h"

#include <QDir>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace melta::biff {

namespace {

constexpr int kRowsPerBlock = 32;
// The largest row height the sheet writes, in twips.
constexpr double kMaxRowTwips = 8180;
// The widest column BIFF8 holds: 255 characters of 256 width units.
constexpr double kMaxColumnUnits = 255 * 256;
// What a BIFF8 sheet holds.
constexpr int kMaxColumns = 256;
constexpr int kMaxRows = 65536;
constexpr int kMaxNameLength = 31;

bool formatted(const SheetWriteContext& c) {
    return (c.Options & kSaveFormat) != 0;
}

}  // namespace

TExcelSheetItem::TExcelSheetItem(const QString& name) : name_(name), cells_(*this) {
    rows_.Add(0);
    cols_.Add(0);
}

// BOUNDSHEET (133)
// | offset | size | meaning                                                   |
// | 0      | 4    | stream position of the sheet's BOF (patched by WriteSheet) |
// | 4      | 2    | 0: visible worksheet                                      |
// | 6      | var  | name: 1-byte count, option byte 1, UTF-16LE              |
void TExcelSheetItem::WriteBoundSheet(BiffStream& stream) {
    const qint64 start = stream.BeginRecord(133);
    boundSheetField_ = stream.Size();
    stream.WriteDWord(0);
    stream.WriteWord(0);
    stream.WriteShortUnicode(name_);
    stream.EndRecord(start);
}

// Every gap wider than the limit gets boundaries at steps of the rounded limit, so that no
// row grows beyond the height and no column beyond the width BIFF8 can hold.
void TExcelSheetItem::LimitGaps(TCoordinates& list, double limit) {
    const int step = qMax(1, qRound(limit));
    std::vector<std::int32_t> start;
    for (int i = 0; i < list.Count(); ++i) {
        start.push_back(list.Position(i));
    }
    for (std::size_t i = 1; i < start.size(); ++i) {
        for (std::int64_t p = start[i - 1]; start[i] - p > limit; p += step) {
            list.Add(std::int32_t(p + step));
        }
    }
}

void TExcelSheetItem::Prepare(const SheetWriteContext& context) {
    if (prepared_) {
        return;
    }
    prepared_ = true;
    LimitGaps(rows_, kMaxRowTwips / context.Factors.Row);
    LimitGaps(cols_, kMaxColumnUnits / context.Factors.Column);
    cells_.BuildCells(context.Options);
}

QString TExcelSheetItem::CheckLimits() const {
    static const QString kForbidden = QStringLiteral(":\\/?*[]");
    if (name_.size() > kMaxNameLength) {
        return QStringLiteral("Имя листа длиннее 31 знака: ") + name_;
    }
    if (name_.isEmpty() ||
        std::any_of(name_.begin(), name_.end(), [](QChar c) { return kForbidden.contains(c); })) {
        return QStringLiteral("Недопустимое имя листа: ") + name_;
    }
    // A cell without width may stand at the last boundary, one column beyond the grid.
    int columns = cols_.Count() - 1;
    int rows = rows_.Count() - 1;
    for (int i = 0; i < cells_.CellCount(); ++i) {
        const CellRect r = cells_.Rect(i);
        columns = std::max(columns, cols_.IndexOf(r.Left) + 1);
        rows = std::max(rows, rows_.IndexOf(r.Top) + 1);
    }
    const QString sheet = QStringLiteral("Лист ") + name_;
    if (columns > kMaxColumns) {
        return sheet + QStringLiteral(": больше 256 столбцов, книга Excel их не вмещает.");
    }
    if (rows > kMaxRows) {
        return sheet + QStringLiteral(": больше 65536 строк, книга Excel их не вмещает.");
    }
    return {};
}

void TExcelSheetItem::Dump(const SheetWriteContext& context, const QString& name) const {
    if (context.DumpFolder.isEmpty()) {
        return;
    }
    const QString path = QDir(context.DumpFolder).filePath(name);
    if (name == QLatin1String("Row.txt")) {
        rows_.Dump(path);
    } else if (name == QLatin1String("Col.txt")) {
        cols_.Dump(path);
    } else {
        cells_.Dump(path);
    }
}

// The worksheet substream, in this order:
//  1. BOF (2057): 0600, 0010 worksheet, build 0F46, year 07CC, 4 bytes 0, 4 bytes 0
//  2. INDEX (523): 0 (4), first row 0 (4), rows (4), position of DEFCOLWIDTH (4),
//     then per block of 32 rows the position of its DBCELL (4)
//  3. the settings of WriteSheetSettings
//  4. DEFCOLWIDTH (85): 8
//  5. COLINFO records (WriteColumns)
//  6. DIMENSIONS (512): first row 0 (4), rows (4), first column 0 (2), column boundaries
//     (2), 0 (2)
//  7. the row blocks: ROW records, their cell records, DBCELL
//  8. WINDOW2 (574), SELECTION (29), MERGEDCELLS (229), EOF (10)
void TExcelSheetItem::WriteSheet(BiffStream& stream, const SheetWriteContext& context) {
    Prepare(context);
    if (boundSheetField_ >= 0) {
        stream.PatchDWord(boundSheetField_, std::uint32_t(stream.Size()));
    }

    stream.WriteRecordHeader(2057, 16);
    stream.WriteHexBytes("0006 1000 460F CC07 00000000 00000000");

    const int rows = rows_.Count() - 1;
    blocks_ = rows / kRowsPerBlock + 1;
    stream.WriteRecordHeader(523, std::uint16_t(16 + 4 * blocks_));
    stream.WriteDWord(0);
    stream.WriteDWord(0);
    stream.WriteDWord(std::uint32_t(rows));
    const qint64 defColWidthField = stream.Size();
    stream.WriteDWord(0);
    firstIndexSlot_ = stream.Size();
    for (int b = 0; b < blocks_; ++b) {
        stream.WriteDWord(0);
    }

    WriteSheetSettings(stream);
    stream.PatchDWord(defColWidthField, std::uint32_t(stream.Size()));
    stream.WriteRecordHeader(85, 2);
    stream.WriteWord(8);
    Dump(context, QStringLiteral("Col.txt"));
    WriteColumns(stream, context);

    stream.WriteRecordHeader(512, 14);
    stream.WriteDWord(0);
    stream.WriteDWord(std::uint32_t(rows));
    stream.WriteWord(0);
    stream.WriteWord(std::uint16_t(cols_.Count()));
    stream.WriteWord(0);
    Dump(context, QStringLiteral("Row.txt"));
    Dump(context, QStringLiteral("cells.txt"));

    WriteRowBlocks(stream, context);

    stream.WriteRecord(574, hexBytes("B606 0000 0000 4000 0000 0000 0000 0000 0000"));
    stream.WriteRecord(29, hexBytes("03 0000 0000 0000 0100 0000 0000 0000"));
    cells_.WriteMerges(stream, context.Options);
    stream.WriteRecord(10);
}

// The sheet's calculation, print and page settings:
// | record              | data                                                          |
// | 13 CALCMODE         | 1                                                             |
// | 12 CALCCOUNT        | 100                                                           |
// | 15 REFMODE          | 1                                                             |
// | 17 ITERATION        | 0                                                             |
// | 16 DELTA            | 0.001 as an 8-byte float                                      |
// | 95 SAVERECALC       | 1                                                             |
// | 42 PRINTHEADERS     | 0                                                             |
// | 43 PRINTGRIDLINES   | 0                                                             |
// | 130 GRIDSET         | 1                                                             |
// | 128 GUTS            | 8 bytes 0                                                     |
// | 549 DEFAULTROWHEIGHT| options 0, height 255 twips                                   |
// | 129 WSBOOL          | 04C1                                                          |
// | 20 HEADER, 21 FOOTER| no data                                                       |
// | 131 HCENTER         | 0                                                             |
// | 132 VCENTER         | 0                                                             |
// | 38..41 margins      | 0.0 each                                                      |
// | 161 SETUP           | paper 9 (A4), scale 100, first page 1, fit 1 wide 1 high,     |
// |                     | options 2 portrait / 0 landscape, resolution 300 × 300,      |
// |                     | header and footer margins 0.0, copies 0                       |
void TExcelSheetItem::WriteSheetSettings(BiffStream& stream) const {
    stream.WriteRecord(13, hexBytes("0100"));
    stream.WriteRecord(12, hexBytes("6400"));
    stream.WriteRecord(15, hexBytes("0100"));
    stream.WriteRecord(17, hexBytes("0000"));
    stream.WriteRecord(16, hexBytes("FCA9F1D24D62503F"));
    stream.WriteRecord(95, hexBytes("0100"));
    stream.WriteRecord(42, hexBytes("0000"));
    stream.WriteRecord(43, hexBytes("0000"));
    stream.WriteRecord(130, hexBytes("0100"));
    stream.WriteRecord(128, hexBytes("0000000000000000"));
    stream.WriteRecord(549, hexBytes("0000FF00"));
    stream.WriteRecord(129, hexBytes("C104"));
    stream.WriteRecord(20);
    stream.WriteRecord(21);
    stream.WriteRecord(131, hexBytes("0000"));
    stream.WriteRecord(132, hexBytes("0000"));
    for (std::uint16_t margin = 38; margin <= 41; ++margin) {
        stream.WriteRecord(margin, hexBytes("0000000000000000"));
    }
    stream.WriteRecordHeader(161, 34);
    stream.WriteWord(9);
    stream.WriteWord(100);
    stream.WriteWord(1);
    stream.WriteWord(1);
    stream.WriteWord(1);
    stream.WriteWord(landscape_ ? 0 : 2);
    stream.WriteWord(300);
    stream.WriteWord(300);
    stream.WriteDouble(0);
    stream.WriteDouble(0);
    stream.WriteWord(0);
}

// COLINFO (125)
// | offset | size | meaning                                       |
// | 0      | 2    | first column                                  |
// | 2      | 2    | last column                                   |
// | 4      | 2    | width in 1/256 of a character                 |
// | 6      | 2    | cell format 15                                |
// | 8      | 2    | options: 2 formatted form, 3 hidden           |
// | 10     | 2    | 0                                             |
// Formatted form: every column its width. Plain form: only the columns in which no cell
// starts, hidden; column 0 always stays.
void TExcelSheetItem::WriteColumns(BiffStream& stream, const SheetWriteContext& context) const {
    for (int a = 1; a < cols_.Count(); ++a) {
        if (formatted(context)) {
            const double width =
                (cols_.Position(a) - cols_.Position(a - 1)) * context.Factors.Column;
            stream.WriteRecordHeader(125, 12);
            stream.WriteWord(std::uint16_t(a - 1));
            stream.WriteWord(std::uint16_t(a - 1));
            stream.WriteWord(std::uint16_t(qMin(qRound(width), 65535)));
            stream.WriteWord(15);
            stream.WriteWord(2);
            stream.WriteWord(0);
        } else if ((cols_.Flag(a) & kCellStarts) == 0) {
            stream.WriteRecordHeader(125, 12);
            stream.WriteWord(std::uint16_t(a));
            stream.WriteWord(std::uint16_t(a));
            stream.WriteWord(0);
            stream.WriteWord(15);
            stream.WriteWord(3);
            stream.WriteWord(0);
        }
    }
}

// ROW (520)
// | offset | size | meaning                                                     |
// | 0      | 2    | row                                                         |
// | 2      | 2    | first column 0                                              |
// | 4      | 2    | column boundaries (last column + 1)                         |
// | 6      | 2    | height in twips; 255 in the plain form                      |
// | 8      | 4    | 0                                                           |
// | 12     | 2    | options: 0140 formatted; plain 0100, or 0120 (zero height)  |
// |        |      | when no cell starts in the row                              |
// | 14     | 2    | 1                                                           |
// Writes up to 32 ROW records from row boundary r on; returns how many.
int TExcelSheetItem::WriteBlockRows(BiffStream& stream, const SheetWriteContext& context,
                                    int& r) const {
    int written = 0;
    for (; written < kRowsPerBlock && r < rows_.Count(); ++written, ++r) {
        std::uint16_t height = 255;
        std::uint16_t options = 0x0140;
        if (formatted(context)) {
            const double twips = (rows_.Position(r) - rows_.Position(r - 1)) * context.Factors.Row;
            height = std::uint16_t(qBound(0, qRound(twips), 0x7FFF));
        } else {
            options = (rows_.Flag(r - 1) & kCellStarts) != 0 ? 0x0100 : 0x0120;
        }
        stream.WriteRecordHeader(520, 16);
        stream.WriteWord(std::uint16_t(r - 1));
        stream.WriteWord(0);
        stream.WriteWord(std::uint16_t(cols_.Count()));
        stream.WriteWord(height);
        stream.WriteDWord(0);
        stream.WriteWord(options);
        stream.WriteWord(1);
    }
    return written;
}

// Cell records; the cell format is the dynamic entry + 21 in the formatted form, and the
// default format 15 in the plain form and for an entry the workbook does not hold.
// | record        | data                                                      |
// | 513 BLANK     | row (2), column (2), format (2)                           |
// | 253 LABELSST  | row (2), column (2), format (2), string number (4)        |
// | 515 NUMBER    | row (2), column (2), format (2), value (8-byte float)     |
void TExcelSheetItem::WriteCell(BiffStream& stream, const SheetWriteContext& context, int cell,
                                int row, int col) const {
    const std::int32_t format = cells_.Format(cell);
    const bool held = formatted(context) && format >= 0 && format < context.CellFormats;
    const std::uint16_t xf =
        std::uint16_t(held ? format + kFixedXFCount : TExportCells::kDefaultFormat);
    const std::int32_t content = cells_.Content(cell);
    switch (cells_.Kind(cell)) {
        case kCellBlank:
            stream.WriteRecordHeader(513, 6);
            break;
        case kCellPlainText:
        case kCellRichText:
            stream.WriteRecordHeader(253, 10);
            break;
        case kCellNumber:
        case kCellNumberToo:
            stream.WriteRecordHeader(515, 14);
            break;
        default:
            return;
    }
    stream.WriteWord(std::uint16_t(row));
    stream.WriteWord(std::uint16_t(col));
    stream.WriteWord(xf);
    switch (cells_.Kind(cell)) {
        case kCellPlainText:
            stream.WriteDWord(std::uint32_t(content));
            break;
        case kCellRichText:
            stream.WriteDWord(std::uint32_t(context.Strings->PlainCount() + content));
            break;
        case kCellNumber:
        case kCellNumberToo:
            stream.WriteDouble(context.Numbers->Value(content));
            break;
        default:
            break;
    }
}

// DBCELL (215)
// | offset | size | meaning                                                          |
// | 0      | 4    | offset from the block's first ROW record to this record          |
// | 4      | 2×n  | per row: offset of its first cell record, the first from the     |
// |              | block's second ROW record, the others from the previous row's    |
void TExcelSheetItem::WriteRowBlocks(BiffStream& stream, const SheetWriteContext& context) {
    int r = 1;
    nextCell_ = 0;
    for (int b = 0; b < blocks_; ++b) {
        const qint64 firstRow = stream.Size();
        const int firstExcelRow = r - 1;
        const int rows = WriteBlockRows(stream, context, r);
        std::vector<qint64> cellStart(std::size_t(rows), -1);
        int marked = 0;
        if (rows > 0) {
            const std::int32_t lastTop = rows_.Position(r - 2);
            for (; nextCell_ < cells_.CellCount() && cells_.Rect(nextCell_).Top <= lastTop;
                 ++nextCell_) {
                const CellRect rect = cells_.Rect(nextCell_);
                const int row = rows_.IndexOf(rect.Top);
                const int col = cols_.IndexOf(rect.Left);
                if (row < 0 || col < 0) {
                    continue;
                }
                for (; marked <= row - firstExcelRow && marked < rows; ++marked) {
                    cellStart[std::size_t(marked)] = stream.Size();
                }
                WriteCell(stream, context, nextCell_, row, col);
            }
        }
        for (; marked < rows; ++marked) {
            cellStart[std::size_t(marked)] = stream.Size();
        }
        const qint64 dbcell = stream.Size();
        if (rows > 0) {
            stream.WriteRecordHeader(215, std::uint16_t(4 + 2 * rows));
            stream.WriteDWord(std::uint32_t(dbcell - firstRow));
            qint64 base = firstRow + 20;
            for (qint64 start : cellStart) {
                stream.WriteWord(std::uint16_t(start - base));
                base = start;
            }
        }
        stream.PatchDWord(firstIndexSlot_ + 4 * b, std::uint32_t(dbcell));
    }
}

}  // namespace melta::biff
