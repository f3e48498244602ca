/*
 * Renders one prepared page, turns it grey unless ExportImageColor is set, and returns it as JPEG
 * bytes built in memory, or an empty array when encoding fails.
 */
#include "viewer/TMlFrJPEGExport.h"

#include "platform/report/PageRenderer.h"
#include "viewer/MlfrFilterConst.h"

#include <QBuffer>
#include <QImageWriter>

namespace melta::viewer {

QString TMlFrJPEGExport::description() const {
    return frLoadStr(frxJpegDescription);
}

QByteArray TMlFrJPEGExport::drawPage(const report::PreparedPage& page) const {
    QImage image = report::PageRenderer::toImage(page, 96);
    if (!ExportImageColor) {
        image = image.convertToFormat(QImage::Format_Grayscale8);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    // Clamped here because the field can be set without the dialog: 0 is used as 1, 150 as 100.
    writer.setQuality(qBound(1, ExportImageQuality, 100));
    return writer.write(image) ? buffer.data() : QByteArray();
}

}  // namespace melta::viewer
