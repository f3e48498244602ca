/*
 * Computes column widths in a pure function, which FitGridColumns() feeds from a live header and
 * applies back to it. Separately, it moves a table's cursor from past the end to the last row.
 */
#include "platform/ui/GridHelpers.h"

#include "platform/ui/TableModel.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <cmath>

namespace melta::ui {

QList<int> fittedWidths(const QList<int>& widths, int gridWidth, int scrollBarWidth) {
    const int n = static_cast<int>(widths.size());
    if (n == 0)
        return {};
    long long total = 0;
    for (int w : widths)
        total += w;
    // For widths 100 and 200, grid 680 and scroll bar 17, the scale is 680 / 340 = 2. That gives
    // 200 and 400, and the 40 left over adds 20 to each: 220 and 420.
    const double scale = double(gridWidth) / double(scrollBarWidth + total + n + 21);
    QList<int> fitted;
    long long newTotal = 0;
    for (int w : widths) {
        const int v = static_cast<int>(std::floor(scale * w));
        fitted << v;
        newTotal += v;
    }
    // Negative in a narrow grid: with 170 instead of 680 the widths become 50 and 100, and grow is
    // -10.
    const int grow = static_cast<int>(
        std::floor(double(gridWidth - newTotal - scrollBarWidth - n - 21) / double(n)));
    for (int& w : fitted)
        w += grow;
    return fitted;
}

void FitGridColumns(QTableView* grid) {
    QHeaderView* header = grid->horizontalHeader();
    QList<int> widths;
    for (int i = 0; i < header->count(); ++i)
        widths << header->sectionSize(i);
    const int scroll = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QList<int> fitted = fittedWidths(widths, grid->width(), scroll);
    // Shrinking can push a width to zero or below, so each column keeps at least one pixel.
    for (int i = 0; i < fitted.size(); ++i)
        header->resizeSection(i, qMax(1, fitted[i]));
}

bool GridKeyAtEof(TableModel& model, int key) {
    if (key != Qt::Key_Up && key != Qt::Key_PageUp)
        return false;
    xbase::Table& t = model.table();
    if (!t.isOpen() || !t.eof())
        return false;
    // Only the cursor moves here; the caller announces it, as DbGrid does with rowChanged().
    t.last();
    return true;
}

}  // namespace melta::ui
