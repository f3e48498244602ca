#include "viewer/TMlFrEMFExport.h"

#include "platform/report/export/SvgExport.h"
#include "viewer/MlfrFilterConst.h"

namespace melta::viewer {

QString TMlFrEMFExport::description() const {
    // The metafile's description, with the mask of the file actually written.
    return frLoadStr(frxEmfDescription).replace(QStringLiteral("*.emf"), QStringLiteral("*.svg"));
}

bool TMlFrEMFExport::writePage(const report::PreparedPage& page, const QString& file) const {
    return report::writeSvgPage(page, file);
}

}  // namespace melta::viewer
