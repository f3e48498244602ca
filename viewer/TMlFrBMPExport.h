#pragma once
// Pages as bitmaps: black and white unless ExportImageColor, 24-bit colour with it. Further
// pages are numbered from 000 in the order they are written.

#include "viewer/MlFrPictureExport.h"

namespace melta::viewer {

class TMlFrBMPExport : public MlFrPictureExport {
public:
    explicit TMlFrBMPExport(DesktopOpener* opener = nullptr)
        : MlFrPictureExport(Kind::Bmp, opener) {}

    QString description() const override;
    QString mask() const override { return QStringLiteral("*.bmp"); }
    int furtherPageNumber(int written, int) const override { return written - 1; }

protected:
    QByteArray drawPage(const report::PreparedPage& page) const override;
};

}  // namespace melta::viewer
