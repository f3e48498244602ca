#pragma once
// Pages as JPEG pictures of quality ExportImageQuality (1..100), in shades of grey unless
// ExportImageColor. A further page carries its own page number in its name.

#include "viewer/MlFrPictureExport.h"

namespace melta::viewer {

class TMlFrJPEGExport : public MlFrPictureExport {
public:
    explicit TMlFrJPEGExport(DesktopOpener* opener = nullptr)
        : MlFrPictureExport(Kind::Jpeg, opener) {}

    QString description() const override;
    QString mask() const override { return QStringLiteral("*.jpg"); }
    int furtherPageNumber(int, int pageNumber) const override { return pageNumber; }

protected:
    QByteArray drawPage(const report::PreparedPage& page) const override;
};

}  // namespace melta::viewer
