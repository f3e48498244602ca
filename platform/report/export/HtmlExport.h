#pragma once
// HTML (UTF-8): a table per page, a table row per row of memos, each memo a cell with its
// alignment, font style and fill; pages separated by a page break.

#include "platform/report/export/ExportFilter.h"

namespace melta::report {

class HtmlExport : public ExportFilter {
public:
    QString description() const override { return QStringLiteral("Документ HTML (*.html)"); }
    QString mask() const override { return QStringLiteral("*.html"); }
    bool exportReport(const PreparedReport& report, const QString& path, QString* error) override;

    static QString toHtml(const PreparedReport& report, const QVector<int>& pages);
};

}  // namespace melta::report
