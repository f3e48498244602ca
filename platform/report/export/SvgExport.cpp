/*
 * Paints each exported page into an SVG file of its own through QSvgGenerator and PageRenderer.
 * File names come from PictureExport::pageFileName. Export stops at the first page that fails, and
 * files written before it stay.
 */
#include "platform/report/export/SvgExport.h"

#include "platform/report/export/PictureExport.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>

namespace melta::report {

bool writeSvgPage(const PreparedPage& page, const QString& file, const QString& title,
                  const RenderOptions& render) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setResolution(96);
    svg.setSize(page.size.toSize());
    // The view box keeps the exact page size, while setSize takes whole numbers.
    svg.setViewBox(QRectF(QPointF(0, 0), page.size));
    if (!title.isEmpty()) {
        svg.setTitle(title);
    }
    QPainter painter;
    if (!painter.begin(&svg)) {
        return false;
    }
    painter.fillRect(QRectF(QPointF(0, 0), page.size), Qt::white);
    PageRenderer::render(painter, page, 1.0, render);
    // The painter must end before the file closes, as the generator writes the document to the
    // device then. The error is read after close(), whose flush can itself fail.
    painter.end();
    out.close();
    return out.error() == QFileDevice::NoError;
}

bool SvgExport::exportReport(const PreparedReport& report, const QString& path, QString* error) {
    int written = 0;
    for (int p : pagesToExport(report)) {
        const PreparedPage& page = report.pages[p];
        const QString file = PictureExport::pageFileName(path, written, p + 1);
        if (!writeSvgPage(page, file, QStringLiteral("Страница %1").arg(p + 1), render)) {
            *error = cannotWrite(file);
            return false;
        }
        ++written;
    }
    return true;
}

}  // namespace melta::report
