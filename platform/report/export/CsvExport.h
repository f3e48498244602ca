#pragma once
// Comma-separated values (UTF-8): a line per row of memos, the memos' texts separated by the
// delimiter (";" by default); a text holding the delimiter, a quote or a line break is quoted
// with its quotes doubled.

#include "platform/report/export/ExportFilter.h"

namespace melta::report {

class CsvExport : public ExportFilter {
public:
    QString description() const override {
        return QStringLiteral("Файл CSV, значения через разделитель (*.csv)");
    }
    QString mask() const override { return QStringLiteral("*.csv"); }
    bool exportReport(const PreparedReport& report, const QString& path, QString* error) override;

    QChar delimiter = QLatin1Char(';');
};

}  // namespace melta::report
