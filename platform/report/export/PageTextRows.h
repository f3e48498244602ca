#pragma once
// The memo texts of a page in reading order: rows of memos whose tops lie within a few units
// of each other, each row from left to right. The text, CSV, HTML and RTF exports lay their
// files out from these rows.

#include "platform/report/PreparedReport.h"

#include <QVector>

namespace melta::report {

struct TextRow {
    double top = 0;
    QVector<const ReportObject*> cells;  // memos with text, left to right
};

QVector<TextRow> pageTextRows(const PreparedPage& page);

}  // namespace melta::report
