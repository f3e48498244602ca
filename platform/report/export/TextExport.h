#pragma once
// Plain text (UTF-8): each page laid out on a grid of characters, a column per charWidth
// report units, memos aligned in their width; pages separated by a form feed.

#include "platform/report/export/ExportFilter.h"

namespace melta::report {

class TextExport : public ExportFilter {
public:
    QString description() const override { return QStringLiteral("Текстовый файл (*.txt)"); }
    QString mask() const override { return QStringLiteral("*.txt"); }
    bool exportReport(const PreparedReport& report, const QString& path, QString* error) override;

    // The text of one page, lines joined by '\n'.
    static QString pageText(const PreparedPage& page, double charWidth = 7);

    double charWidth = 7;  // report units per character
};

}  // namespace melta::report
