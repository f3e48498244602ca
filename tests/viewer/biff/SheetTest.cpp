// The worksheet substream: its records, row blocks, sizes, fillers and merged areas.
#include "BiffRecords.h"

#include "viewer/biff/TExcelSheetItem.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace melta::biff;
using biff_test::countOf;
using biff_test::Record;
using biff_test::u16;
using biff_test::u32;
using biff_test::withNumber;

namespace {

// Holds what one sheet needs to be written and the records read back from it. A test fills item,
// sst and numbers, calls write() once, and then looks at recs, which starts at the sheet's own
// first record. Record offsets count from the start of the whole stream, so they compare directly
// with the positions stored inside records.
struct Sheet {
    TExcelSST sst;
    TExcelNumber numbers;
    TExcelSheetItem item{QStringLiteral("Лист1")};
    BiffStream stream;
    std::vector<Record> recs;

    // Adds the edges as boundaries along with the cell. Row and column numbers follow from all
    // boundaries together, so an object added later can still shift the grid position of this one.
    void cell(CellRect r, std::uint8_t kind = kCellBlank, std::int32_t content = -1,
              std::int32_t format = 0) {
        item.AddRowBoundary(r.Top);
        item.AddRowBoundary(r.Bottom);
        item.AddColumnBoundary(r.Left);
        item.AddColumnBoundary(r.Right);
        item.Cells().AddCell(r, format, kind, content);
    }
    // The order matters: the bound sheet record precedes the sheet but must name the position
    // where the sheet starts. The record in front keeps that position away from zero, so an offset
    // counted from the sheet instead of the stream would show.
    void write(std::uint16_t options) {
        stream.WriteRecord(0x1234, QByteArray(10, 'x'));  // the globals before the sheet
        item.WriteBoundSheet(stream);
        const qint64 bof = stream.Size();
        SheetWriteContext c;
        c.Options = options;
        c.Factors = BiffFactors{15, 30};
        c.CellFormats = 100;  // the formats the cells name are in the workbook
        c.Strings = &sst;
        c.Numbers = &numbers;
        item.WriteSheet(stream, c);
        recs = biff_test::substream(stream.Bytes(), bof);
    }
    // A missing record gives a default Record with empty data, so a comparison with expected bytes
    // fails at the check itself.
    Record first(std::uint16_t number) const {
        const auto all = withNumber(recs, number);
        return all.empty() ? Record{} : all.front();
    }
    qint64 offsetOf(std::uint16_t number) const { return first(number).offset; }
};

TEST(Sheet, AnEmptyPageWritesTheFixedRecordsOnly) {
    Sheet s;
    s.write(kSaveFormat | kMergeCell);
    std::vector<int> numbers;
    for (const Record& r : s.recs) {
        numbers.push_back(r.number);
    }
    // No row, column, cell or merge record is expected, although merging is switched on: an empty
    // list of areas writes nothing.
    const std::vector<int> expected{2057, 523, 13,  12,  15,  17,  16,  95,  42, 43,
                                    130,  128, 549, 129, 20,  21,  131, 132, 38, 39,
                                    40,   41,  161, 85,  512, 574, 29,  10};
    EXPECT_EQ(numbers, expected);
    // Record 0 is the one write() puts in front, so the bound sheet is record 1.
    const Record bound = biff_test::records(s.stream.Bytes())[1];
    EXPECT_EQ(bound.number, 133);
    EXPECT_EQ(u32(bound.data, 0), std::uint32_t(s.recs[0].offset));
    // After two option bytes come the length 5, a flag for two-byte characters, and the name in
    // UTF-16 with the low byte first.
    EXPECT_EQ(bound.data.mid(4), biff_test::hex("0000 0501 1B04 3804 4104 4204 3100"));
    EXPECT_EQ(s.recs[0].data, biff_test::hex("0006 1000 460F CC07 00000000 00000000"));
    const Record index = s.first(523);
    // The index has 16 fixed bytes and four for each block slot. An empty sheet still has one
    // slot, and with no DBCELL to name it points at record 574.
    ASSERT_EQ(index.data.size(), 20);
    EXPECT_EQ(u32(index.data, 8), 0u);
    EXPECT_EQ(u32(index.data, 12), std::uint32_t(s.offsetOf(85)));
    EXPECT_EQ(u32(index.data, 16), std::uint32_t(s.offsetOf(574)));
    // The used range is given as first and one past last: rows 0 to 0, but columns 0 to 1 even on
    // an empty page.
    EXPECT_EQ(s.first(512).data, biff_test::hex("00000000 00000000 0000 0100 0000"));
    EXPECT_EQ(s.first(161).data,
              biff_test::hex("0900 6400 0100 0100 0100 0200 2C01 2C01 0000000000000000 "
                             "0000000000000000 0000"));
    EXPECT_EQ(s.first(16).data, biff_test::hex("FCA9F1D24D62503F"));
    EXPECT_EQ(s.first(574).data, biff_test::hex("B606 0000 0000 4000 0000 0000 0000 0000 0000"));
    EXPECT_EQ(s.first(29).data, biff_test::hex("03 0000 0000 0000 0100 0000 0000 0000"));
    EXPECT_EQ(s.first(129).data, biff_test::hex("C104"));
    EXPECT_EQ(s.first(549).data, biff_test::hex("0000 FF00"));
}

TEST(Sheet, RowsGoInBlocksOf32WithTheirDbcells) {
    struct Case {
        // The index has rows / 32 + 1 slots, while a DBCELL is written for each block that has
        // rows. So 32 rows give two slots but one DBCELL, and 31 rows give one of each.
        int rows, blocks, dbcells;
    } cases[] = {{40, 2, 2}, {32, 2, 1}, {31, 1, 1}, {1, 1, 1}, {65, 3, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rows);
        Sheet s;
        for (int r = 0; r < k.rows; ++r) {
            s.cell({0, 10 * r, 50, 10 * r + 10}, kCellNumber, s.numbers.AddNumber(r));
            // Every third row gets a second cell, so the rows differ in byte length and a wrong
            // offset between them cannot pass unnoticed.
            if (r % 3 == 0) {
                s.cell({50, 10 * r, 80, 10 * r + 10}, kCellNumber, s.numbers.AddNumber(-r));
            }
        }
        s.write(kSaveFormat);
        EXPECT_EQ(countOf(s.recs, 520), k.rows);
        const auto dbcells = withNumber(s.recs, 215);
        ASSERT_EQ(int(dbcells.size()), k.dbcells);
        const Record index = s.first(523);
        ASSERT_EQ(index.data.size(), 16 + 4 * k.blocks);
        EXPECT_EQ(u32(index.data, 8), std::uint32_t(k.rows));
        const auto rows = withNumber(s.recs, 520);
        for (int b = 0; b < k.blocks; ++b) {
            const std::uint32_t slot = u32(index.data, 16 + 4 * b);
            // The spare slot after a full last block points at record 574, as on an empty sheet.
            if (b >= k.dbcells) {
                EXPECT_EQ(slot, std::uint32_t(s.offsetOf(574)));
                continue;
            }
            const Record& db = dbcells[std::size_t(b)];
            EXPECT_EQ(slot, std::uint32_t(db.offset));
            const Record& firstRow = rows[std::size_t(32 * b)];
            // The DBCELL starts with the distance back from itself to the first row record of its
            // block.
            EXPECT_EQ(u32(db.data, 0), std::uint32_t(db.offset - firstRow.offset));
            // Each offset leads to the first cell record of its row.
            qint64 pos = firstRow.offset + 20;
            // A row record takes 20 bytes, and the first offset counts from the second row record.
            // With 32 rows it is 31 * 20 = 620. Each later offset counts from the first cell of
            // the row before: 36 after a row with two 18-byte number records, 18 after a row with
            // one.
            for (int i = 0; 4 + 2 * i < db.data.size(); ++i) {
                pos += u16(db.data, 4 + 2 * i);
                const int row = 32 * b + i;
                // Six bytes cover the record number, its size and the row, the first field of the
                // data.
                const QByteArray at = s.stream.Bytes().mid(pos, 6);
                EXPECT_EQ(u16(at, 0), 515) << "row " << row;
                EXPECT_EQ(u16(at, 4), row) << "row " << row;
            }
        }
        const auto cellsOf = withNumber(s.recs, 515);
        ASSERT_FALSE(cellsOf.empty());
        // The value follows six bytes of row, column and format. For 40 rows the last row is 39,
        // divisible by 3, so its second cell holds -39; for 32 rows the last value is 31.
        double last;
        std::memcpy(&last, cellsOf.back().data.constData() + 6, 8);
        EXPECT_EQ(last, (k.rows - 1) % 3 == 0 ? -(k.rows - 1) : k.rows - 1);
    }
}

TEST(Sheet, TallRowsAndWideColumnsAreCut) {
    Sheet s;
    s.cell({0, 0, 3000, 1200}, kCellBlank);
    s.write(kSaveFormat);
    const auto rows = withNumber(s.recs, 520);
    ASSERT_EQ(rows.size(), 3u);  // boundaries 0, 545, 1090, 1200
    EXPECT_EQ(u16(rows[0].data, 6), 545 * 15);
    EXPECT_EQ(u16(rows[1].data, 6), 545 * 15);
    EXPECT_EQ(u16(rows[2].data, 6), 110 * 15);
    const auto cols = withNumber(s.recs, 125);
    ASSERT_EQ(cols.size(), 2u);  // 65280 / 30 = 2176 report units at most
    EXPECT_EQ(u16(cols[0].data, 4), 2176 * 30);
    EXPECT_EQ(u16(cols[1].data, 4), (3000 - 2176) * 30);
    // The rest is 824 units, and 824 * 30 = 24720 is 0x6090, stored low byte first. Column 1 is
    // both the first and the last column of this record.
    EXPECT_EQ(cols[1].data, biff_test::hex("0100 0100 9060 0F00 0200 0000"));
}

TEST(Sheet, CellRecordsNameTheirStringsNumbersAndFormats) {
    Sheet s;
    s.sst.AddPlain(QStringLiteral("a"));
    s.sst.AddPlain(QStringLiteral("b"));
    s.sst.AddRich(QStringLiteral("r"));
    s.cell({10, 20, 30, 40}, kCellPlainText, 1, 3);
    s.cell({30, 20, 50, 40}, kCellRichText, 0, 0);
    s.cell({50, 20, 70, 40}, kCellNumber, s.numbers.AddNumber(1234.5), 2);
    s.cell({70, 20, 90, 40}, kCellBlank, -1, 1);
    s.cell({90, 20, 95, 40}, 7, 0, 1);  // unknown kind: nothing
    s.write(kSaveFormat);
    // Plain string 1 keeps its index. Format 3 becomes 0x18, since the formats of the sheet follow
    // 21 others in the workbook.
    EXPECT_EQ(s.first(253).data, biff_test::hex("0100 0100 1800 01000000"));
    // Rich strings are numbered after the plain ones: with two plain texts, rich string 0 becomes
    // 2.
    EXPECT_EQ(withNumber(s.recs, 253)[1].data, biff_test::hex("0100 0200 1500 02000000"));
    EXPECT_EQ(s.first(515).data, biff_test::hex("0100 0300 1700 00000000004A9340"));
    EXPECT_EQ(s.first(513).data, biff_test::hex("0100 0400 1600"));
    EXPECT_EQ(countOf(s.recs, 513), 1);
    // Row 0 is the margin above the first object: 20 units high, hence 20 * 15 = 300 or 0x012C.
    // The end column 7 counts the column of the unknown kind too, because its boundaries were
    // added.
    EXPECT_EQ(s.first(520).data, biff_test::hex("0000 0000 0700 2C01 00000000 4001 0100"));
}

TEST(Sheet, MergedObjectsGetFillersAndOneArea) {
    Sheet s;
    s.item.AddColumnBoundary(20);
    s.item.AddColumnBoundary(40);
    s.item.AddRowBoundary(30);
    s.cell({10, 10, 60, 50}, kCellPlainText, 0, 4);  // columns 1-3, rows 1-2
    s.sst.AddPlain(QStringLiteral("x"));
    s.write(kSaveFormat | kMergeCell);
    const auto blanks = withNumber(s.recs, 513);
    // The area has 3 * 2 grid cells; the text takes the first and the other five get blanks, row
    // by row, in the same format 4, written as 0x19. Without them the borders and fill would be
    // missing from the covered cells.
    ASSERT_EQ(blanks.size(), 5u);
    const char* places[] = {"0100 0200", "0100 0300", "0200 0100", "0200 0200", "0200 0300"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(blanks[i].data, biff_test::hex(places[i]) + biff_test::hex("1900"));
    }
    EXPECT_EQ(s.first(253).data.left(6), biff_test::hex("0100 0100 1900"));
    // One area follows the count: rows 1 to 2, then columns 1 to 3, both ends included.
    EXPECT_EQ(s.first(229).data, biff_test::hex("0100 0100 0200 0100 0300"));

    Sheet unmerged;
    unmerged.cell({10, 10, 60, 50}, kCellPlainText, 0, 4);
    unmerged.write(kSaveFormat);
    EXPECT_EQ(countOf(unmerged.recs, 513), 0);
    EXPECT_EQ(countOf(unmerged.recs, 229), 0);
}

TEST(Sheet, MergedAreasGoInRecordsOf1027) {
    Sheet s;
    for (int i = 0; i < 2100; ++i) {
        // The areas are added directly, with no cells or boundaries, so the test sees just how the
        // list is divided.
        s.item.Cells().AddMerge(MergeArea{i, i, 0, 1});
    }
    s.write(kSaveFormat | kMergeCell);
    const auto merges = withNumber(s.recs, 229);
    ASSERT_EQ(merges.size(), 3u);
    EXPECT_EQ(u16(merges[0].data, 0), 1027);
    EXPECT_EQ(u16(merges[1].data, 0), 1027);
    EXPECT_EQ(u16(merges[2].data, 0), 46);
    // 2 + 8 * 1027 = 8218 bytes fit the record limit of 8224; one more area would need 8226. The
    // remainder is 2100 - 2 * 1027 = 46.
    EXPECT_EQ(merges[1].data.size(), 2 + 8 * 1027);
    EXPECT_EQ(u16(merges[1].data, 2), 1027);
    EXPECT_EQ(u16(merges[2].data, 2 + 8 * 45), 2099);
}

// The plain form hides the rows and columns in which no cell starts.
TEST(Sheet, PlainFormHidesEmptyRowsAndColumns) {
    Sheet s;
    s.cell({0, 0, 40, 10}, kCellPlainText, 0, 15);    // row 0, column 0
    s.cell({60, 20, 80, 30}, kCellPlainText, 0, 15);  // row 2, column 2
    s.sst.AddPlain(QStringLiteral("x"));
    s.write(0);
    const auto rows = withNumber(s.recs, 520);
    ASSERT_EQ(rows.size(), 3u);
    // The plain form ignores the report height, which would give 10 * 15 = 150, and writes 255 for
    // the row.
    EXPECT_EQ(u16(rows[0].data, 6), 255);
    EXPECT_EQ(u16(rows[0].data, 12), 0x0100);
    // Bit 0x20 hides the row; no object starts between 10 and 20.
    EXPECT_EQ(u16(rows[1].data, 12), 0x0120);
    EXPECT_EQ(u16(rows[2].data, 12), 0x0100);
    std::vector<int> hidden;
    for (const Record& c : withNumber(s.recs, 125)) {
        EXPECT_EQ(u16(c.data, 0), u16(c.data, 2));
        // Width 0 and the lowest option bit hide the column. Visible columns have no record in
        // this form.
        EXPECT_EQ(c.data.mid(4), biff_test::hex("0000 0F00 0300 0000"));
        hidden.push_back(u16(c.data, 0));
    }
    // Column 1 is the gap from 40 to 60, and column 3 is the one beyond the last boundary, 80.
    EXPECT_EQ(hidden, (std::vector<int>{1, 3}));
    EXPECT_EQ(u16(s.first(253).data, 4), 15);  // the default cell format as it stands
    EXPECT_EQ(countOf(s.recs, 229), 0);
}

TEST(Sheet, LandscapeSetup) {
    Sheet s;
    s.item.SetLandscape(true);
    s.write(kSaveFormat);
    // The same word is 2 on the portrait page of the empty sheet test.
    EXPECT_EQ(u16(s.first(161).data, 10), 0);
}

}  // namespace
