/*
 * Picks the visible memos with text from a page, sorts them by top, groups them into rows and
 * sorts each row by left edge. The cells point into the page's objects, so the page must outlive
 * the rows unchanged.
 */
#include "platform/report/export/PageTextRows.h"

#include <algorithm>

namespace melta::report {

namespace {
constexpr double kSameRow = 3;  // report units
}

QVector<TextRow> pageTextRows(const PreparedPage& page) {
    QVector<const ReportObject*> memos;
    for (const ReportObject& o : page.objects) {
        if (o.kind == ObjectKind::Memo && o.visible && !o.text.isEmpty()) {
            memos.append(&o);
        }
    }
    std::stable_sort(memos.begin(), memos.end(), [](const ReportObject* a, const ReportObject* b) {
        return a->rect.top() < b->rect.top();
    });
    QVector<TextRow> rows;
    for (const ReportObject* o : memos) {
        // The distance is taken from the row's first memo, not the previous one, so a row cannot
        // drift downwards: tops 10, 12 and 14 give rows {10, 12} and {14}.
        if (rows.isEmpty() || o->rect.top() - rows.last().top > kSameRow) {
            rows.append(TextRow{o->rect.top(), {}});
        }
        rows.last().cells.append(o);
    }
    for (TextRow& row : rows) {
        std::stable_sort(row.cells.begin(), row.cells.end(),
                         [](const ReportObject* a, const ReportObject* b) {
                             return a->rect.left() < b->rect.left();
                         });
    }
    return rows;
}

}  // namespace melta::report
