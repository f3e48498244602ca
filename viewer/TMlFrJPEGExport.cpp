#include "viewer/TMlFrJPEGExport.h"

#include "platform/report/PageRenderer.h"
#include "viewer/MlfrFilterConst.h"

#include <QImageWriter>

namespace melta::viewer {

QString TMlFrJPEGExport::description() const {
    return frLoadStr(frxJpegDescription);
}

bool TMlFrJPEGExport::writePage(const report::PreparedPage& page, const QString& file) const {
    QImage image = report::PageRenderer::toImage(page, 96);
    if (!ExportImageColor) {
        image = image.convertToFormat(QImage::Format_Grayscale8);
    }
    QImageWriter writer(file, "JPEG");
    writer.setQuality(qBound(1, ExportImageQuality, 100));
    return writer.write(image);
}

}  // namespace melta::viewer
