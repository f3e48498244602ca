#include "viewer/CheckExt.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace melta::viewer {

namespace {

QString askDesktop(const QString& mimeType) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        return QString();
    }
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit ||
        query.exitCode() != 0) {
        query.kill();
        return QString();
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

FileTypeQuery& currentQuery() {
    static FileTypeQuery query;
    return query;
}

}  // namespace

void setFileTypeQuery(FileTypeQuery query) {
    currentQuery() = std::move(query);
}

bool CheckExt(const QString& ext) {
    if (ext.size() < 2 || !ext.startsWith(QLatin1Char('.')) || ext.contains(QLatin1Char('/'))) {
        return false;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + ext,
                                                           QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) {
        return false;
    }
    const FileTypeQuery& query = currentQuery();
    return !(query ? query(type.name()) : askDesktop(type.name())).isEmpty();
}

}  // namespace melta::viewer
