#pragma once
// Pages as SVG drawings (where the original wrote metafiles): vector text and lines, one file
// per page named as the picture exports name theirs.

#include "platform/report/PageRenderer.h"
#include "platform/report/export/ExportFilter.h"

namespace melta::report {

// One page as an SVG drawing at 96 units an inch on a white ground; false when the file
// cannot be written.
bool writeSvgPage(const PreparedPage& page, const QString& file, const QString& title = {},
                  const RenderOptions& render = {});

class SvgExport : public ExportFilter {
public:
    QString description() const override { return QStringLiteral("Рисунок SVG (*.svg)"); }
    QString mask() const override { return QStringLiteral("*.svg"); }
    bool exportReport(const PreparedReport& report, const QString& path, QString* error) override;

    RenderOptions render;
};

}  // namespace melta::report
