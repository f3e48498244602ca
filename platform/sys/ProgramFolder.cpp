/*
 * Answers where the program lives: the folder given to setProgramFolder if there is one, otherwise
 * that of the file /proc/self/exe links to.
 */
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace melta::sys {
namespace {

QString& overrideFolder() {
    static QString folder;
    return folder;
}

}  // namespace

QString programFolder() {
    if (!overrideFolder().isEmpty()) {
        return overrideFolder();
    }
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QDir::cleanPath(QFileInfo(exe.symLinkTarget()).absolutePath());
}

void setProgramFolder(const QString& folder) {
    // A relative folder is fixed against the current directory now, so a later change of directory
    // does not move it.
    overrideFolder() =
        folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString executableSuffix() {
    return QString();
}

}  // namespace melta::sys
