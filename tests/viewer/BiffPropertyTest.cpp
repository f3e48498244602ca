// Seeded random pages of memos exported as workbooks and read back from the written records:
// whatever the memos' sizes and places, in both forms and with merging on and off, no grid
// place is written twice, merged areas do not overlap, every cell names a cell format that
// exists, and every memo's text stands once in the cell that covers its place.
#include "biff/WorkbookReader.h"

#include "viewer/TMlFrBIFFExport.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using melta::report::PreparedPage;
using melta::report::PreparedReport;
using melta::report::ReportObject;
using melta::viewer::TMlFrBIFFExport;

namespace {

struct RandomPage {
    PreparedReport report;
    std::vector<QRect> rects;
    std::vector<QString> texts;  // one word per memo; empty memos have none
    std::vector<int> rows;       // the grid: every top and bottom edge, and 0
    std::vector<int> cols;
};

// 60 memos inside 500 x 500 units (no gap needs an extra boundary); some share the place of
// an earlier memo, some are empty, some hold a number.
RandomPage randomPage(unsigned seed) {
    std::mt19937 random(seed);
    auto in = [&](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    RandomPage page;
    PreparedPage prepared;
    prepared.size = QSizeF(600, 600);
    std::set<int> rows{0};
    std::set<int> cols{0};
    for (int i = 0; i < 60; ++i) {
        QRect r(in(0, 400), in(0, 420), in(1, 120), in(1, 60));
        if (i > 0 && in(0, 6) == 0) {
            r.moveTopLeft(page.rects[std::size_t(in(0, i - 1))].topLeft());
        }
        const int kind = in(0, 9);
        const QString text = kind == 0   ? QString()
                             : kind == 1 ? QString::number(1000 + i)
                                         : QStringLiteral("m%1").arg(i);
        ReportObject memo;
        memo.rect = QRectF(r.x(), r.y(), r.width(), r.height());
        memo.text = text;
        prepared.objects.append(memo);
        page.rects.push_back(r);
        page.texts.push_back(text);
        rows.insert({r.y(), r.y() + r.height()});
        cols.insert({r.x(), r.x() + r.width()});
    }
    page.report.pages.append(prepared);
    page.rows.assign(rows.begin(), rows.end());
    page.cols.assign(cols.begin(), cols.end());
    return page;
}

int indexOf(const std::vector<int>& list, int value) {
    return int(std::lower_bound(list.begin(), list.end(), value) - list.begin());
}

bool holdsWord(const QString& text, const QString& word) {
    return text.split(QRegularExpression(QStringLiteral("\\s")), Qt::SkipEmptyParts).contains(word);
}

void checkSheet(const RandomPage& page, const biff_test::ReadBook& book, bool format, bool merge) {
    ASSERT_EQ(book.sheets.size(), 1);
    const biff_test::ReadSheet& sheet = book.sheets[0];
    std::set<std::pair<int, int>> places;
    int twice = 0;
    for (const biff_test::ReadCell& c : sheet.cells) {
        twice += places.insert({c.row, c.col}).second ? 0 : 1;
        ASSERT_LT(c.xf, book.xfCount);
        ASSERT_TRUE(book.cellXf[c.xf]) << c.xf;
    }
    EXPECT_EQ(twice, 0) << "places written twice";
    int overlaps = 0;
    for (int a = 0; a < sheet.merges.size(); ++a) {
        for (int b = a + 1; b < sheet.merges.size(); ++b) {
            const biff_test::ReadMerge& x = sheet.merges[a];
            const biff_test::ReadMerge& y = sheet.merges[b];
            overlaps += x.lastRow < y.firstRow || y.lastRow < x.firstRow ||
                                x.lastCol < y.firstCol || y.lastCol < x.firstCol
                            ? 0
                            : 1;
        }
    }
    EXPECT_EQ(overlaps, 0) << "overlapping merged areas";
    for (std::size_t i = 0; i < page.texts.size(); ++i) {
        if (page.texts[i].isEmpty()) {
            continue;
        }
        const int row = indexOf(page.rows, page.rects[i].y());
        const int col = indexOf(page.cols, page.rects[i].x());
        QVector<biff_test::ReadCell> holders;
        for (const biff_test::ReadCell& c : sheet.cells) {
            if (holdsWord(c.text, page.texts[i])) {
                holders.append(c);
            }
        }
        ASSERT_EQ(holders.size(), 1) << page.texts[i].toStdString() << " found so often";
        const biff_test::ReadCell& h = holders[0];
        if (!merge) {
            EXPECT_TRUE(h.row == row && h.col == col) << page.texts[i].toStdString();
        } else if (format) {
            // The place of the memo lies in the merged area of the cell that holds its text.
            bool covered = h.row == row && h.col == col;
            for (const biff_test::ReadMerge& m : sheet.merges) {
                covered =
                    covered || (m.firstRow == h.row && m.firstCol == h.col && m.contains(row, col));
            }
            EXPECT_TRUE(covered) << page.texts[i].toStdString();
        } else {
            EXPECT_TRUE(h.row <= row && h.col <= col) << page.texts[i].toStdString();
        }
    }
}

TEST(BiffProperty, RandomPagesReadBackWithoutLostOrDoubledCells) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const RandomPage page = randomPage(seed);
        for (const bool format : {false, true}) {
            for (const bool merge : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "seed " << seed << " format " << format << " merge " << merge);
                QTemporaryDir dir;
                TMlFrBIFFExport filter;
                filter.showDialog = false;
                filter.SaveFormat = format;
                filter.MergeCell = merge;
                filter.ConvertToNumber = seed % 2 == 0;
                filter.SaveFont = filter.SaveFrame = filter.SaveTextCellFormat = true;
                const QString path = dir.filePath(QStringLiteral("book.xls"));
                QString error;
                ASSERT_TRUE(filter.exportReport(page.report, path, &error)) << error.toStdString();
                const biff_test::ReadBook book = biff_test::readBook(path);
                ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
                checkSheet(page, book, format, merge);
            }
        }
    }
}

}  // namespace
