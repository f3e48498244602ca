/*
 * Copies a file by way of a temporary one and collects files from a folder tree by mask. Both
 * entry points resolve their paths first; the search then recurses through searchFolder(), which
 * appends to the caller's list without clearing it.
 */
#include "platform/sys/FileOps.h"

#include "platform/sys/FileMask.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace melta::sys {

bool copyFileOver(const QString& source, const QString& target) {
    const QString from = resolvePath(source);
    const QString to = resolvePath(target);
    if (!QFileInfo(from).isFile()) {
        return false;
    }
    // Two names for one file, for instance through a link, count as copied already. A missing
    // target has an empty canonical path and so differs.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath()) {
        return true;
    }
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Beside the target, because rename() works only within one file system.
    QTemporaryFile out(to + QStringLiteral(".XXXXXX"));
    if (!out.open()) {
        return false;
    }
    constexpr qint64 kChunk = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            return false;
        }
    }
    // Buffered data may fail to be written only now, and that must be known before the target is
    // replaced.
    if (!out.flush()) {
        return false;
    }
    out.setPermissions(in.permissions());
    out.close();
    // rename() replaces the target in one step: it is never missing or half written.
    if (::rename(QFile::encodeName(out.fileName()).constData(),
                 QFile::encodeName(to).constData()) != 0) {
        return false;
    }
    // Until here each early return lets QTemporaryFile delete the partial copy; now its temporary
    // name no longer exists.
    out.setAutoRemove(false);
    return true;
}

namespace {

void searchFolder(const QString& folder, const QString& mask, QStringList& found) {
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& file : files) {
        if (matchesMask(file.fileName(), mask)) {
            found.append(file.absoluteFilePath());
        }
    }
    const QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& sub : folders) {
        // Passing over links also keeps a link to a parent folder from causing endless recursion.
        if (sub.fileName().startsWith(QLatin1Char('.')) || sub.isSymLink()) {
            continue;
        }
        searchFolder(sub.absoluteFilePath(), mask, found);
    }
}

}  // namespace

void findFilesRec(const QString& folder, const QString& mask, QStringList& found) {
    const QString root = resolvePath(folder);
    if (!QFileInfo(root).isDir()) {
        return;
    }
    searchFolder(root, mask, found);
}

}  // namespace melta::sys
