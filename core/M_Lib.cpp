/*
 * Writes text protocols, steps text keys, and deletes, appends and searches for files. MakeTxtFile
 * installs its file as the shared protocol, and the line routines called from its writing routine
 * reach that file through WriteLnOem instead of taking it as a parameter. The setting is cleared
 * when the routine ends, so protocol lines have to be written from inside it. The mask routines
 * first gather matches through findFilesRec and then work on the list.
 */
#include "core/M_Lib.h"

#include "core/ClipStr.h"
#include "core/CommVar.h"
#include "core/LibZE.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

namespace melta {
namespace {

TextFileError writeError(const QString& fileName, const QIODevice& device) {
    return TextFileError(
        QStringLiteral("Ошибка записи файла %1: %2").arg(fileName, device.errorString()));
}

// Closes the protocol when the writing routine returns or throws.
struct ProtocolGuard {
    QFile& file;
    ~ProtocolGuard() {
        // The shared pointer is cleared before the close, so no line routine can reach a closed
        // file. It is set to null, not to an earlier file, so a writing routine must not call
        // MakeTxtFile itself: its remaining lines would have no protocol.
        SetProtocolFile(nullptr);
        file.close();
    }
};

bool isInside(const QString& path, const QString& folder) {
    // The added slash keeps out a neighbour with a longer name: "/opt/app2" starts with "/opt/app"
    // but not with "/opt/app/".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

bool MakeTxtFile(const std::function<bool()>& routine, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.close();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw TextFileError(
                QStringLiteral("Не удается создать файл %1: %2").arg(fileName, file.errorString()));
    }
    bool result = false;
    {
        SetProtocolFile(&file);
        ProtocolGuard guard{file};
        result = routine();
        // Flushed while the file is still open, because QFile::close() ignores errors of its own
        // flush.
        if (!file.flush())
            throw writeError(fileName, file);
    }
    // The guard has closed the file by now, so an error of the close itself is seen here.
    if (file.error() != QFileDevice::NoError)
        throw writeError(fileName, file);
    return result;
}

bool WriteLnOtst(const QString& line) {
    return WriteLnOem(Space(iOtstup) + line);
}

bool ProtLine(const QString& line, bool flag) {
    QIODevice* protocol = ProtocolFile();
    // With no protocol open the write is skipped but the result is still worked out, so a caller's
    // verdict does not depend on whether lines are being recorded.
    if (protocol != nullptr && !WriteLnOem(line)) {
        const auto* file = qobject_cast<const QFile*>(protocol);
        throw writeError(file ? file->fileName() : QString(), *protocol);
    }
    return line.isEmpty() && flag;
}

QString NextUnic(const QString& key) {
    constexpr int kWidth = 8;
    QString padded = key.left(kWidth);
    padded += QString(kWidth - padded.size(), QLatin1Char(' '));
    if (padded == QString(kWidth, QChar(127)))
        return QString::number(QRandomGenerator::global()->bounded(99999999));
    for (int i = kWidth - 1; i >= 0; --i) {
        // In a padded "ABC" the last blank (code 32) becomes "!" (33). In "A~~~~~~~" each "~" is
        // code 126 and is passed over, so the result is "B" and seven blanks.
        if (padded[i].unicode() < 126) {
            QString next = padded.left(i) + QChar(padded[i].unicode() + 1);
            return next + QString(kWidth - next.size(), QLatin1Char(' '));
        }
    }
    return padded;
}

bool DelFilesMask(const QString& folder, const QString& mask, QString* error, int* failed) {
    auto refuse = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (folder.trimmed().isEmpty())
        return refuse(QStringLiteral("Не указана папка для удаления файлов."));
    const QFileInfo info(folder);
    // The canonical path resolves links and "..", so the folder is judged by where it really lies.
    const QString real = info.canonicalFilePath();
    if (real.isEmpty() || !info.isDir())
        return refuse(QStringLiteral("Папка %1 не найдена.").arg(folder));
    const QString program = QFileInfo(sys::programFolder()).canonicalFilePath();
    // An empty program path has to be refused before isInside, which would then accept any path
    // beginning with a slash. The program folder itself is accepted.
    if (real == QDir::rootPath() || program.isEmpty() || !isInside(real, program))
        return refuse(
            QStringLiteral("Удаление файлов в папке %1 запрещено: она вне папки программы.")
                .arg(folder));
    QStringList files;
    sys::findFilesRec(real, mask, files);
    int notRemoved = 0;
    for (const QString& f : files)
        if (!QFile::remove(f))
            ++notRemoved;
    // Set only once the folder was accepted; after a refusal the caller's counter is unchanged.
    // The result is true even when some files could not be removed.
    if (failed)
        *failed = notRemoved;
    return true;
}

bool IsShortPath(const QString&) {
    return true;
}

bool AddFileToFile(const QString& target, const QString& source) {
    QFile in(source);
    QFile out(target);
    // The target's existence is tested before it is opened, because Append mode would create a
    // missing file.
    if (!in.exists() || !out.exists() || !in.open(QIODevice::ReadOnly) ||
        !out.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = in.readAll();
    return out.write(bytes) == bytes.size();
}

bool IsDrive(const QString& root) {
    static const QRegularExpression driveRoot(QStringLiteral(R"(^[A-Za-z]:[\\/]?$)"));
    if (driveRoot.match(root).hasMatch())
        return true;
    return !root.isEmpty() && QFileInfo(sys::resolvePath(root)).isDir();
}

QStringList FindFileAllDrives(const QString& mask,
                              const std::function<void(int done, int total)>& progress) {
    static const QStringList kPseudo{"proc",    "sysfs",  "devtmpfs", "devpts",     "cgroup",
                                     "cgroup2", "tmpfs",  "overlay",  "securityfs", "debugfs",
                                     "tracefs", "mqueue", "pstore",   "bpf",        "autofs"};
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (v.isValid() && v.isReady() &&
            !kPseudo.contains(QString::fromLatin1(v.fileSystemType())))
            roots << v.rootPath();
    }
    // Sorting puts an outer root such as "/" before "/home", so a file found below both is listed
    // with the outer disk and dropped at the inner one.
    roots.sort();
    QStringList found;
    QSet<QString> seen;  // a disk mounted inside another is also below that one
    for (int i = 0; i < roots.size(); ++i) {
        QStringList here;
        sys::findFilesRec(roots[i], mask, here);
        for (const QString& f : here) {
            if (!seen.contains(f)) {
                seen.insert(f);
                found << f;
            }
        }
        if (progress)
            progress(i + 1, static_cast<int>(roots.size()));
    }
    return found;
}

}  // namespace melta
