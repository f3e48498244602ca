#include "viewer/TMlFrBMPExport.h"

#include "platform/report/PageRenderer.h"
#include "viewer/MlfrFilterConst.h"

#include <QImageWriter>

namespace melta::viewer {

QString TMlFrBMPExport::description() const {
    return frLoadStr(frxBmpDescription);
}

bool TMlFrBMPExport::writePage(const report::PreparedPage& page, const QString& file) const {
    const QImage drawn = report::PageRenderer::toImage(page, 96);
    const QImage image =
        ExportImageColor
            ? drawn.convertToFormat(QImage::Format_RGB888)
            : drawn.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
    QImageWriter writer(file, "BMP");
    return writer.write(image);
}

}  // namespace melta::viewer
