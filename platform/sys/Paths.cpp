/*
 * Resolves Windows-style names to real paths on a case-sensitive disk. resolvePath picks a root
 * (the file system's, the program folder or the resolved base), and walk appends the name's parts
 * to it one by one, asking matchEntry for the spelling on disk. Each part is looked up in the path
 * built so far, so the parts have to be taken from left to right.
 */
#include "platform/sys/Paths.h"

#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace melta::sys {
namespace {

// Only ASCII letters count; isLetter alone would also accept a Cyrillic one.
bool isDrivePrefix(const QString& part) {
    return part.size() == 2 && part[1] == QLatin1Char(':') && part[0].isLetter() &&
           part[0].unicode() < 128;
}

// The existing entry of `folder` spelled like `part` in any letter case; empty when none.
QString matchEntry(const QString& folder, const QString& part) {
    if (QFileInfo::exists(folder + QLatin1Char('/') + part)) {
        return part;
    }
    // Sorted by name, so that of several entries differing only in case the same one is picked
    // each time.
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return QString();
}

QString walk(QString path, const QStringList& parts) {
    bool matching = true;
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".")) {
            continue;
        }
        if (part == QLatin1String("..")) {
            path = QFileInfo(path).path();
            continue;
        }
        QString spelled = part;
        if (matching) {
            const QString found = matchEntry(path, part);
            if (found.isEmpty()) {
                // Below a folder that does not exist nothing can match, so the remaining parts
                // skip the disk lookup.
                matching = false;
            } else {
                spelled = found;
            }
        }
        path = path.endsWith(QLatin1Char('/')) ? path + spelled : path + QLatin1Char('/') + spelled;
    }
    return path;
}

}  // namespace

QString resolvePath(const QString& base, const QString& name) {
    QString text = name;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool trailing = text.endsWith(QLatin1Char('/')) && text.size() > 1;
    QStringList parts = text.split(QLatin1Char('/'));
    QString root;
    if (text.startsWith(QLatin1Char('/'))) {
        root = QStringLiteral("/");
    } else {
        if (!parts.isEmpty() && isDrivePrefix(parts.front())) {
            // With the program folder at /opt/p and no such folder in it yet, "a:\out" gives
            // /opt/p/A/out; the base is ignored.
            parts.front() = parts.front().left(1).toUpper();
            root = programFolder();
        } else if (base.isEmpty()) {
            root = programFolder();
        } else {
            root = resolvePath(QString(), base);
        }
    }
    QString path = walk(root, parts);
    if (trailing && !path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}

QString resolvePath(const QString& name) {
    return resolvePath(QString(), name);
}

bool pathExists(const QString& name) {
    return QFileInfo::exists(resolvePath(name));
}

}  // namespace melta::sys
