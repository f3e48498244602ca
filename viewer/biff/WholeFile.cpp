/*
 * Saves a byte array by one of two routes, chosen by what the path already names; both share one
 * write loop and report success only after the closing step.
 */
#include "viewer/biff/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace melta::biff {

namespace {

// Every byte, written past the buffer so that a short write (a full medium) shows at once.
bool writeAll(QFileDevice& file, const QByteArray& bytes) {
    for (qint64 at = 0; at < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + at, bytes.size() - at);
        // Zero counts as failure too, or the loop would never end.
        if (n <= 0) {
            return false;
        }
        at += n;
    }
    return true;
}

bool writeDirectly(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !writeAll(file, bytes)) {
        return false;
    }
    // Closed before error() is read, so a failure in closing counts.
    file.close();
    return file.error() == QFileDevice::NoError;
}

}  // namespace

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    // Missing paths and directories go on to QSaveFile, which refuses a directory at open.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        return writeDirectly(path, bytes);
    }
    QSaveFile file(path);
    // A failed step skips commit(), and the destructor discards the temporary file.
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, bytes) &&
           file.commit();
}

QString CannotWriteFile(const QString& path) {
    return QStringLiteral("Не удается записать файл %1.").arg(QDir::toNativeSeparators(path));
}

}  // namespace melta::biff
