/*
 * Reads and writes zip archives through libzip and reports each outcome as a ZipResult.
 * readZipEntries, testZip and extractZip begin with openChecked, which checks the names before
 * entry data is read; listZip opens without that check. Entry bytes pass through readEntry, which
 * hands them to a callback in chunks. Writing and extraction both build their output aside, in a
 * .part file or a staging folder, and rename it into place at the end. A ZipPtr owns the open
 * archive, so an early return needs no cleanup for it.
 */
#include "platform/sys/ZipArchive.h"

#include "platform/sys/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace melta::sys {
namespace {

// zip_discard closes without saving, so an archive dropped on an early return is not written.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

ZipResult failure(int code, const QString& text) {
    return ZipResult{code, text};
}

ZipResult openFailure(const QString& zipPath) {
    return failure(
        ZipOpenFailed,
        QStringLiteral("Не удается открыть архив \"%1\"").arg(QDir::toNativeSeparators(zipPath)));
}

ZipResult readFailure(const QString& name) {
    return failure(ZipReadFailed,
                   QStringLiteral("Архив поврежден: не читается файл \"%1\"").arg(name));
}

ZipPtr openForReading(const QString& zipPath) {
    int error = 0;
    const QByteArray path = QFile::encodeName(zipPath);
    return ZipPtr(zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
}

QString entryName(zip_t* archive, zip_uint64_t index) {
    // libzip converts the name to UTF-8 after guessing its stored encoding. A name it cannot give
    // becomes an empty text, which isSafeZipName refuses.
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

bool isFolderEntry(const QString& name) {
    return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

using ChunkSink = std::function<bool(const char* data, qint64 size)>;

// Reads entry `index` through, handing its bytes to `sink` (may be empty); false on any
// error, a checksum mismatch included.
bool readEntry(zip_t* archive, zip_uint64_t index, const ChunkSink& sink) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file)
        return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // A refusing sink ends the loop early, so the rest of the entry is not read and its
        // checksum not compared.
        if (sink && !sink(buffer, got)) {
            ok = false;
            break;
        }
    }
    // The close stands first in the condition so that it also runs after an error.
    return zip_fclose(file) == 0 && ok;
}

// Names checked before anything is read: one bad name refuses the archive.
ZipResult checkNames(zip_t* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = entryName(archive, zip_uint64_t(i));
        if (!isSafeZipName(name))
            return failure(ZipBadName,
                           QStringLiteral("Недопустимое имя файла в архиве: \"%1\"").arg(name));
    }
    return {};
}

// Opens the archive for reading and checks every name in it.
ZipResult openChecked(const QString& zipPath, ZipPtr& archive) {
    archive = openForReading(zipPath);
    if (!archive)
        return openFailure(zipPath);
    return checkNames(archive.get());
}

}  // namespace

ZipResult readZipEntries(const QString& zipPath, const ZipChooser& choose, ZipEntrySink& sink) {
    ZipPtr archive;
    if (ZipResult opened = openChecked(zipPath, archive); !opened.ok())
        return opened;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = entryName(archive.get(), zip_uint64_t(i));
        if (isFolderEntry(name) || (choose && !choose(name)))
            continue;
        zip_stat_t stat;
        zip_stat_init(&stat);
        const qint64 size = zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) == 0 &&
                                    (stat.valid & ZIP_STAT_SIZE)
                                ? qint64(stat.size)
                                : -1;
        // This flag follows the sink alone: begin sets it and each write updates it through the
        // callback. Afterwards it tells a refusal by the sink (ZipWriteFailed with the sink's
        // text) from damage in the archive (ZipReadFailed).
        bool written = sink.begin(name, size);
        const bool read =
            written && readEntry(archive.get(), zip_uint64_t(i), [&](const char* data, qint64 n) {
                return written = sink.write(data, n);
            });
        // The sink's end is not called after a refused begin or write. It is called for an entry
        // that broke off on a read error, before that error is returned, so a sink cannot take it
        // as proof of a whole entry.
        if (!written || !sink.end())
            return failure(ZipWriteFailed, sink.error());
        if (!read)
            return readFailure(name);
    }
    return {};
}

bool isSafeZipName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    if (name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    // Only a whole part equal to ".." is refused: "a\..\b" fails, "a..b" passes.
    const QStringList parts =
        QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return false;
    return true;
}

// Builds the archive under a temporary name and renames it last, so an error before that leaves an
// existing archive as it was. Adding a file only registers it; libzip reads and compresses the
// contents in zip_close.
ZipResult writeZip(const QString& zipPath, const QString& baseFolder,
                   const QStringList& relativeNames) {
    if (relativeNames.isEmpty())
        return failure(ZipNoFiles, QStringLiteral("Нет файлов для архивирования"));
    const QString partPath = zipPath + QStringLiteral(".part");
    QFile::remove(partPath);
    int error = 0;
    const QByteArray part = QFile::encodeName(partPath);
    ZipPtr archive(zip_open(part.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        return failure(ZipWriteFailed, QStringLiteral("Не удается создать архив \"%1\"")
                                           .arg(QDir::toNativeSeparators(zipPath)));
    for (const QString& name : relativeNames) {
        const QString source = QDir(baseFolder).filePath(name);
        const QFileInfo info(source);
        const QByteArray sourcePath = QFile::encodeName(source);
        zip_source_t* data =
            info.isFile() ? zip_source_file(archive.get(), sourcePath.constData(), 0, -1) : nullptr;
        const QByteArray stored =
            QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).toUtf8();
        // ZIP_FL_OVERWRITE lets a name listed twice replace its first entry instead of failing the
        // add.
        const zip_int64_t index = data ? zip_file_add(archive.get(), stored.constData(), data,
                                                      ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                       : -1;
        if (index < 0) {
            // After a successful add the archive owns the source; after a failed one it is still
            // ours to free.
            if (data)
                zip_source_free(data);
            return failure(ZipReadFailed, QStringLiteral("Не читается файл \"%1\"").arg(name));
        }
        zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(archive.get(), zip_uint64_t(index),
                           time_t(info.lastModified().toSecsSinceEpoch()), 0);
    }
    if (zip_close(archive.get()) != 0) {
        // A failed zip_close leaves the archive open, so its error can still be read here, and
        // ZipPtr discards it on return.
        const int system = zip_error_code_system(zip_get_error(archive.get()));
        QFile::remove(partPath);
        const QString name = QDir::toNativeSeparators(zipPath);
        return failure(
            ZipWriteFailed,
            system == ENOSPC || system == EDQUOT
                ? QStringLiteral("Недостаточно места на диске для архива \"%1\"").arg(name)
                : QStringLiteral("Ошибка записи архива \"%1\"").arg(name));
    }
    // A successful zip_close has already freed the archive; ZipPtr must let go of it or it would
    // be freed a second time.
    archive.release();
    // std::rename replaces an existing file, while QFile::rename refuses when the target exists.
    if (std::rename(part.constData(), QFile::encodeName(zipPath).constData()) != 0) {
        QFile::remove(partPath);
        return failure(
            ZipWriteFailed,
            QStringLiteral("Ошибка записи архива \"%1\"").arg(QDir::toNativeSeparators(zipPath)));
    }
    return {};
}

// Names are listed unchecked, so the list can hold some that testZip and extractZip refuse.
ZipResult listZip(const QString& zipPath, QStringList& names) {
    names.clear();
    ZipPtr archive = openForReading(zipPath);
    if (!archive)
        return openFailure(zipPath);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << entryName(archive.get(), zip_uint64_t(i));
    return {};
}

ZipResult testZip(const QString& zipPath) {
    ZipPtr archive;
    if (ZipResult opened = openChecked(zipPath, archive); !opened.ok())
        return opened;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // The empty sink drops the bytes; reading to the end is what makes libzip compare the
    // checksum.
    for (zip_int64_t i = 0; i < count; ++i)
        if (!readEntry(archive.get(), zip_uint64_t(i), {}))
            return readFailure(entryName(archive.get(), zip_uint64_t(i)));
    return {};
}

ZipResult extractZip(const QString& zipPath, const QString& baseFolder, const ZipChooser& choose,
                     QStringList* extracted) {
    ZipPtr archive;
    if (ZipResult opened = openChecked(zipPath, archive); !opened.ok())
        return opened;

    QDir().mkpath(baseFolder);
    // Staging inside the base folder normally keeps it on the same file system as the targets,
    // which rename needs. QTemporaryDir deletes the folder, with whatever is left in it, when the
    // function returns.
    QTemporaryDir staging(QDir(baseFolder).filePath(QStringLiteral(".unzip-XXXXXX")));
    if (!staging.isValid())
        return failure(ZipWriteFailed, QStringLiteral("Не удается записать файлы в каталог \"%1\"")
                                           .arg(QDir::toNativeSeparators(baseFolder)));
    struct Staged {
        QString name, path;
        QDateTime modified;
    };
    std::vector<Staged> staged;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = entryName(archive.get(), zip_uint64_t(i));
        if (isFolderEntry(name) || (choose && !choose(name)))
            continue;
        // The entry's index serves as the file name, so staging needs no subfolders, and names
        // that repeat or differ only in case do not collide.
        const QString path = staging.filePath(QString::number(i));
        // Local to the loop body, so the file is flushed and closed before the second pass renames
        // it.
        QFile sink(path);
        if (!sink.open(QIODevice::WriteOnly))
            return failure(ZipWriteFailed,
                           QStringLiteral("Не удается записать файл \"%1\"").arg(name));
        if (!readEntry(archive.get(), zip_uint64_t(i), [&sink](const char* data, qint64 size) {
                return sink.write(data, size) == size;
            }))
            return readFailure(name);
        zip_stat_t stat;
        zip_stat_init(&stat);
        QDateTime modified;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_MTIME))
            modified = QDateTime::fromSecsSinceEpoch(stat.mtime);
        staged.push_back({name, path, modified});
    }
    if (staged.empty())
        return failure(ZipNoFiles, QStringLiteral("В архиве нет нужных файлов"));

    // Entries that resolve to the same target replace one another in archive order, and the last
    // one stays. The list of extracted names grows with each move, so after a failed move it holds
    // those already in place.
    for (const Staged& file : staged) {
        const QString target = resolvePath(baseFolder, file.name);
        QDir().mkpath(QFileInfo(target).path());
        if (std::rename(QFile::encodeName(file.path).constData(),
                        QFile::encodeName(target).constData()) != 0)
            return failure(ZipWriteFailed,
                           QStringLiteral("Не удается записать файл \"%1\"").arg(file.name));
        if (file.modified.isValid()) {
            QFile written(target);
            // ReadWrite keeps the contents just moved here; WriteOnly would truncate the file.
            if (written.open(QIODevice::ReadWrite))
                written.setFileTime(file.modified, QFileDevice::FileModificationTime);
        }
        if (extracted)
            *extracted << file.name;
    }
    return {};
}

}  // namespace melta::sys
