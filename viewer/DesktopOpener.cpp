#include "viewer/DesktopOpener.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace melta::viewer {

namespace {

// The desktop's default program for a type, through xdg-mime; nullopt when it cannot be asked.
std::optional<QString> defaultApplication(const QString& path) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) {
        return std::nullopt;
    }
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit) {
        return std::nullopt;
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

}  // namespace

DesktopOpener::Result DesktopOpener::open(const QString& path) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        return Result::NoApplication;
    }
    const std::optional<QString> application = defaultApplication(path);
    if (application && application->isEmpty()) {
        return Result::NoApplication;
    }
    return QProcess::startDetached(xdgOpen, {path}) ? Result::Opened : Result::Failed;
}

DesktopOpener& DesktopOpener::standard() {
    static DesktopOpener opener;
    return opener;
}

QString NoProgramMessage(const QString& path) {
    return QStringLiteral(
               "Файл %1 записан. Программа для открытия файлов этого типа не "
               "зарегистрирована.")
        .arg(path);
}

void OpenWritten(DesktopOpener& opener, const QString& path, const QString& failedText,
                 const std::function<void(const QString&)>& showError) {
    switch (opener.open(path)) {
        case DesktopOpener::Result::Opened:
            break;
        case DesktopOpener::Result::NoApplication:
            showError(NoProgramMessage(path));
            break;
        case DesktopOpener::Result::Failed:
            showError(failedText);
            break;
    }
}

}  // namespace melta::viewer
