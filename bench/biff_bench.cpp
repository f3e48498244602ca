// Building and writing a workbook from long reports: 150 text and number cells a page, all
// pages below each other on one sheet with merging on, from 50 to 400 pages. The cost per
// page should stay the same as the report grows (string lookup and merging are not
// quadratic).
#include "viewer/biff/TExcelBIFF8.h"

#include <benchmark/benchmark.h>

namespace {

using namespace melta::biff;

constexpr int kRowsPerPage = 50;
constexpr int kPageHeight = 1123;

void BuildAndWrite(benchmark::State& state) {
    const int pages = int(state.range(0));
    for (auto _ : state) {
        TExcelBIFF8 book(QString(), BiffFactors{15, 30});
        book.SetOptions(kSaveFormat | kMergeCell);
        TExcelSheetItem& sheet =
            book.Sheets().Sheet(book.Sheets().AddSheet(QStringLiteral("Лист1")));
        TExcelXFEntry entry;
        entry.Borders = 0x1111;
        const int xf = book.XF().AddXF(entry);
        for (int p = 0; p < pages; ++p) {
            for (int r = 0; r < kRowsPerPage; ++r) {
                const int top = p * kPageHeight + 38 + 20 * r;
                const CellRect cells[3] = {
                    {38, top, 98, top + 20}, {98, top, 498, top + 20}, {498, top, 756, top + 20}};
                for (int c = 0; c < 3; ++c) {
                    const CellRect& rect = cells[c];
                    sheet.AddRowBoundary(rect.Top);
                    sheet.AddRowBoundary(rect.Bottom);
                    sheet.AddColumnBoundary(rect.Left);
                    sheet.AddColumnBoundary(rect.Right);
                    if (sheet.Cells().MergeInto(rect) >= 0) {
                        continue;
                    }
                    if (c == 2) {
                        sheet.Cells().AddCell(rect, xf, kCellNumber,
                                              book.Numbers().AddNumber(p * 1000.0 + r));
                    } else {
                        const QString text = c == 0 ? QString::number(p * kRowsPerPage + r + 1)
                                                    : QStringLiteral("Работник %1").arg(r);
                        sheet.Cells().AddCell(rect, xf, kCellPlainText, book.SST().AddPlain(text));
                    }
                }
            }
        }
        benchmark::DoNotOptimize(book.WorkbookStream());
    }
    state.SetComplexityN(pages);
}
BENCHMARK(BuildAndWrite)
    ->RangeMultiplier(2)
    ->Range(50, 400)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
