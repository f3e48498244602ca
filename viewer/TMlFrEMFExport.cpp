#include "viewer/TMlFrEMFExport.h"

#include "platform/report/PageRenderer.h"
#include "viewer/MlfrFilterConst.h"

#include <QFile>
#include <QPainter>
#include <QSvgGenerator>

namespace melta::viewer {

QString TMlFrEMFExport::description() const {
    // The metafile's description, with the mask of the file actually written.
    return frLoadStr(frxEmfDescription).replace(QStringLiteral("*.emf"), QStringLiteral("*.svg"));
}

bool TMlFrEMFExport::writePage(const report::PreparedPage& page, const QString& file) const {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setResolution(96);
    svg.setSize(page.size.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), page.size));
    QPainter painter;
    if (!painter.begin(&svg)) {
        return false;
    }
    painter.fillRect(QRectF(QPointF(0, 0), page.size), Qt::white);
    report::PageRenderer::render(painter, page, 1.0);
    painter.end();
    out.close();
    return out.error() == QFileDevice::NoError;
}

}  // namespace melta::viewer
