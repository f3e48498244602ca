#pragma once
// Test helper: a written .xls file read back the way a spreadsheet program reads it, from
// its records: the shared strings, the cell formats, and per sheet every cell record with
// its grid place, the merged areas, the column widths and the row heights.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <utility>

namespace biff_test {

struct ReadCell {
    int row = 0;
    int col = 0;
    int record = 0;  // 513 BLANK, 253 LABELSST, 515 NUMBER
    int xf = 0;
    QString text;  // the string, or the number in the general form
    double number = 0;
};

struct ReadMerge {
    int firstRow = 0;
    int lastRow = 0;
    int firstCol = 0;
    int lastCol = 0;
    bool contains(int row, int col) const {
        return row >= firstRow && row <= lastRow && col >= firstCol && col <= lastCol;
    }
};

struct ReadSheet {
    QString name;
    QVector<ReadCell> cells;  // in record order
    QVector<ReadMerge> merges;
    QMap<int, int> widths;   // column -> COLINFO width
    QMap<int, int> heights;  // row -> ROW height
    // The cell records at one grid place.
    QVector<ReadCell> at(int row, int col) const;
};

struct ReadBook {
    QString error;  // empty when the file was read
    QStringList strings;
    int xfCount = 0;
    QVector<bool> cellXf;  // per XF: a cell format (not a style)
    QVector<ReadSheet> sheets;
};

ReadBook readBook(const QString& path);

}  // namespace biff_test
