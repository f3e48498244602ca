#pragma once
// Pages as pictures (PNG, BMP, JPEG): the first exported page goes into the chosen file, each
// further page into a file of its own named after it, base + "_" + the page number in three
// digits ("list.png", "list_002.png", ...). BMP may be written in black and white and JPEG
// in shades of grey when colour is off.

#include "platform/report/PageRenderer.h"
#include "platform/report/export/ExportFilter.h"

namespace melta::report {

class PictureExport : public ExportFilter {
public:
    enum Kind { Png, Bmp, Jpeg };
    explicit PictureExport(Kind kind) : kind_(kind) {}

    QString description() const override;
    QString mask() const override;
    bool exportReport(const PreparedReport& report, const QString& path, QString* error) override;

    // The file of the page at position written (0-based) among the exported pages.
    static QString pageFileName(const QString& path, int written, int pageNumber);

    double dpi = 96;
    bool color = true;
    int quality = 90;  // JPEG, 1..100
    RenderOptions render;

private:
    Kind kind_;
};

}  // namespace melta::report
