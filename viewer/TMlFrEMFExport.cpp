#include "viewer/TMlFrEMFExport.h"

#include "platform/report/export/SvgExport.h"
#include "viewer/MlfrFilterConst.h"

#include <QFile>
#include <QTemporaryDir>

namespace melta::viewer {

QString TMlFrEMFExport::description() const {
    return frLoadStr(frxEmfDescription);
}

// The engine draws the page into a file of a folder of its own; its bytes are the picture.
QByteArray TMlFrEMFExport::drawPage(const report::PreparedPage& page) const {
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("page.svg"));
    QFile drawn(file);
    if (!folder.isValid() || !report::writeSvgPage(page, file) ||
        !drawn.open(QIODevice::ReadOnly)) {
        return {};
    }
    return drawn.readAll();
}

}  // namespace melta::viewer
