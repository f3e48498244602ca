#pragma once
// Comparing a rendered page with the picture kept beside the tests. With MELTA_UPDATE_IMAGES
// set, the kept picture is written instead (once, from a renderer whose output was looked at).

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdlib>

namespace melta::report::fixture {

inline QString keptImagePath(const QString& name) {
    return QStringLiteral(MELTA_SOURCE_DIR "/tests/platform/report/images/") + name;
}

// The share of pixels (0..1) that differ by more than a small step in any channel; 1 when
// the sizes differ or the kept picture is missing.
inline double differingShare(const QImage& actual, const QString& keptName) {
    const QString path = keptImagePath(keptName);
    if (std::getenv("MELTA_UPDATE_IMAGES")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        actual.save(path);
    }
    const QImage kept = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QImage got = actual.convertToFormat(QImage::Format_RGB32);
    if (kept.isNull() || kept.size() != got.size()) {
        return 1;
    }
    qint64 differing = 0;
    for (int y = 0; y < got.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(got.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(kept.constScanLine(y));
        for (int x = 0; x < got.width(); ++x) {
            if (qAbs(qRed(a[x]) - qRed(b[x])) > 48 || qAbs(qGreen(a[x]) - qGreen(b[x])) > 48 ||
                qAbs(qBlue(a[x]) - qBlue(b[x])) > 48) {
                ++differing;
            }
        }
    }
    return double(differing) / (double(got.width()) * got.height());
}

}  // namespace melta::report::fixture
