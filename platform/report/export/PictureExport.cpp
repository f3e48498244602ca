/*
 * Draws each exported page to an image and writes it to a file of its own, in the format of the
 * kind given at construction. Pages are handled one at a time, so a failure stops the export,
 * names the file that failed and leaves the files already written in place.
 */
#include "platform/report/export/PictureExport.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

namespace melta::report {

QString PictureExport::description() const {
    switch (kind_) {
        case Png:
            return QStringLiteral("Рисунок в формате PNG (*.png)");
        case Bmp:
            return QStringLiteral("Рисунок в формате BMP (*.bmp)");
        case Jpeg:
            return QStringLiteral("Рисунок в формате JPEG (*.jpg)");
    }
    return QString();
}

QString PictureExport::mask() const {
    switch (kind_) {
        case Png:
            return QStringLiteral("*.png");
        case Bmp:
            return QStringLiteral("*.bmp");
        case Jpeg:
            return QStringLiteral("*.jpg");
    }
    return QString();
}

QString PictureExport::pageFileName(const QString& path, int written, int pageNumber) {
    if (written == 0) {
        return path;
    }
    const QFileInfo info(path);
    // Only the last suffix is split off: "a.b.png" gives "a.b_002.png" for page 2.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = info.fileName().left(info.fileName().size() - suffix.size());
    return info.dir().filePath(
        QStringLiteral("%1_%2%3").arg(base).arg(pageNumber, 3, 10, QLatin1Char('0')).arg(suffix));
}

bool PictureExport::exportReport(const PreparedReport& report, const QString& path,
                                 QString* error) {
    // Indexed by kind_, so the order must follow the Kind enum.
    static const char* const kFormats[] = {"PNG", "BMP", "JPEG"};
    int written = 0;
    for (int p : pagesToExport(report)) {
        QImage image = PageRenderer::toImage(report.pages[p], dpi, render);
        // BMP goes down to one bit a pixel by threshold, without a dither pattern; the other kinds
        // become 8-bit grey.
        if (!color && kind_ == Bmp) {
            image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        } else if (!color) {
            image = image.convertToFormat(QImage::Format_Grayscale8);
        }
        // The name uses the page's number in the report, not its place in the export: indexes 4
        // and 6 go to "list.png" and "list_007.png".
        const QString file = pageFileName(path, written, p + 1);
        QImageWriter writer(file, kFormats[kind_]);
        if (kind_ == Jpeg) {
            writer.setQuality(qBound(1, quality, 100));
        }
        if (!writer.write(image)) {
            *error = cannotWrite(file);
            return false;
        }
        ++written;
    }
    return true;
}

}  // namespace melta::report
