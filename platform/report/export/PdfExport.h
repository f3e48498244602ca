#pragma once
// PDF through QPrinter: the same drawing as print and preview, fonts embedded.

#include "platform/report/PageRenderer.h"
#include "platform/report/export/ExportFilter.h"

namespace melta::report {

class PdfExport : public ExportFilter {
public:
    QString description() const override { return QStringLiteral("Файл PDF (*.pdf)"); }
    QString mask() const override { return QStringLiteral("*.pdf"); }
    bool exportReport(const PreparedReport& report, const QString& path, QString* error) override;

    RenderOptions render;
};

}  // namespace melta::report
