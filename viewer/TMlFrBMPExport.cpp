/*
 * Renders one prepared page, reduces it to the depth ExportImageColor asks for and returns it as
 * BMP bytes built in memory.
 */
#include "viewer/TMlFrBMPExport.h"

#include "platform/report/PageRenderer.h"
#include "viewer/MlfrFilterConst.h"

#include <QBuffer>
#include <QImageWriter>

namespace melta::viewer {

QString TMlFrBMPExport::description() const {
    return frLoadStr(frxBmpDescription);
}

QByteArray TMlFrBMPExport::drawPage(const report::PreparedPage& page) const {
    const QImage drawn = report::PageRenderer::toImage(page, 96);
    // Format_Mono keeps one bit per pixel. Threshold dithering sends each pixel to the nearer of
    // black and white, so grey text edges turn solid instead of into dot patterns.
    const QImage image =
        ExportImageColor
            ? drawn.convertToFormat(QImage::Format_RGB888)
            : drawn.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    return writer.write(image) ? buffer.data() : QByteArray();
}

}  // namespace melta::viewer
