#pragma once
// Pages as vector drawings. Where the original wrote enhanced metafiles this filter writes SVG,
// the vector picture format of the Linux desktop, under the mask "*.svg". Further pages are
// numbered from 000 in the order they are written.

#include "viewer/MlFrPictureExport.h"

namespace melta::viewer {

class TMlFrEMFExport : public MlFrPictureExport {
public:
    explicit TMlFrEMFExport(DesktopOpener* opener = nullptr)
        : MlFrPictureExport(Kind::Emf, opener) {}

    QString description() const override;
    QString mask() const override { return QStringLiteral("*.svg"); }
    int furtherPageNumber(int written, int) const override { return written - 1; }

protected:
    QByteArray drawPage(const report::PreparedPage& page) const override;
};

}  // namespace melta::viewer
