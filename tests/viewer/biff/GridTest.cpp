// Boundary lists and cell rectangles of a sheet's grid.
#include "viewer/biff/TCoordinates.h"
#include "viewer/biff/TExportCells.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace melta::biff;

namespace {

QString readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

TEST(Coordinates, AddKeepsOneSortedEntryPerPosition) {
    TCoordinates c;
    // Add() returns where the position stands at that moment, and a smaller one added later moves
    // it up: 40 is at 0, then at 1 once 10 is in, and at 2 after 25.
    EXPECT_EQ(c.Add(40), 0);
    EXPECT_EQ(c.Add(10), 0);
    EXPECT_EQ(c.Add(40), 1);
    EXPECT_EQ(c.Add(25), 1);
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Position(0), 10);
    EXPECT_EQ(c.Position(1), 25);
    EXPECT_EQ(c.Position(2), 40);
    EXPECT_EQ(c.Add(40), 2);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Add(-5), 0);
    EXPECT_EQ(c.Add(1000), 4);
}

TEST(Coordinates, IndexOfFindsOnlyStoredPositions) {
    TCoordinates c;
    for (int p : {0, 10, 25, 40}) {
        c.Add(p);
    }
    // The search only goes up from the start index: 25 is at index 2, so it is found from 2 but
    // not from 3. A start past the end finds nothing.
    struct Case {
        int start, position, expected;
    } cases[] = {{0, 25, 2}, {0, 24, -1}, {0, 41, -1}, {0, -1, -1}, {0, 0, 0},
                 {2, 25, 2}, {3, 25, -1}, {3, 40, 3},  {5, 40, -1}};
    for (const Case& k : cases) {
        EXPECT_EQ(c.IndexOfFrom(k.start, k.position), k.expected)
            << "from " << k.start << " position " << k.position;
    }
    EXPECT_EQ(c.IndexOf(10), 1);
    EXPECT_EQ(TCoordinates().IndexOf(0), -1);
}

TEST(Coordinates, DumpShowsFlagsWithoutBit7) {
    TCoordinates c;
    c.Add(0);
    c.Add(12);
    // The flag keeps its full value, 0x81, and only the dump leaves out bit 7, which gives v=1.
    c.SetFlag(1, 0x81);
    EXPECT_EQ(c.Flag(1), 0x81);
    QTemporaryDir dir;
    ASSERT_TRUE(c.Dump(dir.filePath("Row.txt")));
    EXPECT_EQ(readAll(dir.filePath("Row.txt")), QStringLiteral("0= 0 v=0\n1= 12 v=1\n"));
    EXPECT_FALSE(c.Dump(dir.filePath("missing/Row.txt")));
}

TEST(ExportCells, OnlyOverlappingRectanglesMerge) {
    // Right and bottom edges do not belong to a cell, so rectangles that only touch stay apart. On
    // a merge the stored cell grows to cover both, here from 0..100 to 0..150; on -1 it is left as
    // it was.
    struct Case {
        const char* name;
        CellRect incoming;
        int expected;
        CellRect after;
    } cases[] = {
        {"touching right edge", {100, 0, 150, 20}, -1, {0, 0, 100, 20}},
        {"touching bottom edge", {0, 20, 100, 40}, -1, {0, 0, 100, 20}},
        {"overlapping", {90, 0, 150, 20}, 0, {0, 0, 150, 20}},
        {"inside", {10, 5, 20, 10}, 0, {0, 0, 100, 20}},
        // A rectangle without width stands in the grid place it starts in.
        {"empty rectangle inside", {10, 5, 10, 10}, 0, {0, 0, 100, 20}},
        {"empty rectangle at the right edge", {100, 5, 100, 10}, -1, {0, 0, 100, 20}},
    };
    for (const Case& k : cases) {
        TExportCells cells;
        cells.AddCell({0, 0, 100, 20}, 3, kCellPlainText, 0);
        EXPECT_EQ(cells.MergeInto(k.incoming), k.expected) << k.name;
        EXPECT_EQ(cells.Rect(0), k.after) << k.name;
    }
}

TEST(ExportCells, MergeIntoTakesTheFirstIntersectingCell) {
    TExportCells cells;
    cells.AddCell({0, 0, 10, 10}, 0, kCellPlainText, 0);
    cells.AddCell({20, 0, 30, 10}, 0, kCellPlainText, 1);
    cells.AddCell({5, 0, 25, 10}, 0, kCellPlainText, 2);
    // This rectangle meets cell 1 and also cell 2, which spans 5 to 25; the lower index wins, and
    // only that cell grows.
    EXPECT_EQ(cells.MergeInto({22, 2, 40, 8}), 1);
    EXPECT_EQ(cells.Rect(1), (CellRect{20, 0, 40, 10}));
    EXPECT_EQ(cells.MergeInto({8, 2, 12, 8}), 0);
}

// Cells far apart, grown by merging, moved and sorted: the first intersecting one in list
// order is still the one found.
TEST(ExportCells, MergeIntoFindsTheFirstCellAfterChanges) {
    TExportCells cells;
    for (int i = 0; i < 200; ++i) {
        // Rows 20 high without gaps. The content is the row's number, which tells the cells apart
        // after sorting.
        cells.AddCell({0, 20 * i, 100, 20 * i + 20}, 0, kCellPlainText, i);
    }
    // Covers the end of cell 99 (1980 to 2000) and the start of cell 100. Cell 99 is first and
    // grows to 2010, so the next call, at 2005, lies in both and must find 99 again.
    EXPECT_EQ(cells.MergeInto({50, 1990, 60, 2010}), 99);
    EXPECT_EQ(cells.Rect(99), (CellRect{0, 1980, 100, 2010}));
    EXPECT_EQ(cells.MergeInto({50, 2005, 60, 2006}), 99);
    // Cell 150 stood at 3000 to 3020. It has to be found at its new place and no longer at the old
    // one.
    cells.SetRect(150, {0, -500, 100, -400});
    EXPECT_EQ(cells.MergeInto({10, -450, 20, -440}), 150);
    EXPECT_EQ(cells.MergeInto({10, 3005, 20, 3010}), -1);  // where cell 150 was
    cells.MergeInto({0, 0, 100, 5000});
    EXPECT_EQ(cells.Rect(0), (CellRect{0, 0, 100, 5000}));
    // Cell 0 now reaches over all the rows down to 4000, so it comes before cell 199, which also
    // covers this place.
    EXPECT_EQ(cells.MergeInto({10, 3995, 20, 3999}), 0);
    // Sorting gives the cells new indices: the one moved to -500 comes first, and the tall one
    // goes from 0 to 1. MergeInto() has to answer with the new indices.
    cells.SortCells();
    EXPECT_EQ(cells.Content(0), 150);
    EXPECT_EQ(cells.MergeInto({10, 3995, 20, 3999}), 1);
    EXPECT_EQ(cells.Content(1), 0);
}

TEST(ExportCells, SortOrdersByTopThenLeft) {
    TExportCells cells;
    cells.AddCell({5, 30, 6, 31}, 0, kCellBlank, -1);
    cells.AddCell({50, 10, 51, 11}, 0, kCellBlank, -1);
    cells.AddCell({20, 10, 21, 11}, 0, kCellBlank, -1);
    cells.SortCells();
    EXPECT_EQ(cells.Rect(0).Top, 10);
    EXPECT_EQ(cells.Rect(0).Left, 20);
    EXPECT_EQ(cells.Rect(1).Left, 50);
    EXPECT_EQ(cells.Rect(2).Top, 30);
    EXPECT_EQ(cells.Rect(2).Left, 5);
    QTemporaryDir dir;
    ASSERT_TRUE(cells.Dump(dir.filePath("cells.txt")));
    EXPECT_EQ(readAll(dir.filePath("cells.txt")),
              QStringLiteral("0: Top=10 Left=20\n1: Top=10 Left=50\n2: Top=30 Left=5\n"));
}

TEST(ExportCells, OutOfRangeGivesNeutralValues) {
    TExportCells cells;
    cells.AddCell({1, 2, 3, 4}, 7, kCellNumber, 5);
    cells.AddMerge({0, 1, 2, 3});
    // Reading with a bad index gives a neutral value.
    EXPECT_EQ(cells.Rect(1), (CellRect{-1, -1, -1, -1}));
    EXPECT_EQ(cells.Rect(-1), (CellRect{-1, -1, -1, -1}));
    EXPECT_EQ(cells.Kind(1), kCellBlank);
    EXPECT_EQ(cells.Format(1), 15);
    EXPECT_EQ(cells.Content(1), -1);
    EXPECT_EQ(cells.GetMergeArea(1), MergeArea{});
    EXPECT_EQ(cells.GetMergeArea(0), (MergeArea{0, 1, 2, 3}));
    // SetRect() ignores a bad index, while SetKind() and SetContent() throw.
    cells.SetRect(3, {9, 9, 9, 9});
    EXPECT_EQ(cells.Rect(0), (CellRect{1, 2, 3, 4}));
    EXPECT_THROW(cells.SetKind(1, kCellPlainText), std::out_of_range);
    EXPECT_THROW(cells.SetContent(-1, 0), std::out_of_range);
    cells.SetKind(0, kCellPlainText);
    cells.SetContent(0, 8);
    EXPECT_EQ(cells.Kind(0), kCellPlainText);
    EXPECT_EQ(cells.Content(0), 8);
    // Clear() empties the cells and the merged areas together.
    cells.Clear();
    EXPECT_EQ(cells.CellCount(), 0);
    EXPECT_EQ(cells.MergeCount(), 0);
}

}  // namespace
