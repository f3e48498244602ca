// Any bytes as a backup archive: reading and extracting never crash, and whatever is
// extracted lands inside the base folder (the folder beside it stays empty). Input not
// starting with "PK" is read as entry names, one a line, and made into a well-formed archive
// first, so that the names themselves are tried.
#include "platform/sys/ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <unistd.h>
#include <zip.h>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// An archive whose entries are named by the lines of names, each holding its own name.
bool writeNamed(const QString& path, const QByteArray& names) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return false;
    }
    std::vector<QByteArray> kept;
    const QList<QByteArray> lines = names.split('\n');
    kept.reserve(static_cast<size_t>(lines.size()));
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) {
            continue;
        }
        kept.push_back(line);
        const QByteArray& name = kept.back();
        zip_source_t* source =
            zip_source_buffer(archive, name.constData(), static_cast<zip_uint64_t>(name.size()), 0);
        if (source != nullptr && zip_file_add(archive, name.constData(), source,
                                              ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
        }
    }
    return zip_close(archive) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const QString root =
        QStringLiteral("/tmp/melta_zip_fuzz_%1").arg(static_cast<qint64>(::getpid()));
    QDir(root).removeRecursively();
    const QString base = root + QStringLiteral("/base/inner");
    const QString beside = root + QStringLiteral("/base");
    QDir().mkpath(base);
    const QString zip = root + QStringLiteral("/in.zip");
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (bytes.startsWith("PK")) {
        QFile file(zip);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        file.write(bytes);
    } else if (!writeNamed(zip, bytes)) {
        return 0;
    }
    QStringList names;
    melta::sys::listZip(zip, names);
    melta::sys::testZip(zip);
    QStringList extracted;
    const melta::sys::ZipResult r = melta::sys::extractZip(zip, base, {}, &extracted);
    if (r.ok()) {
        for (const QString& name : extracted) {
            if (!melta::sys::isSafeZipName(name)) {
                std::abort();  // an escaping name was written
            }
        }
    }
    // Nothing may appear beside the base folder.
    QDirIterator it(beside, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        if (it.next() != base) {
            std::abort();
        }
    }
    return 0;
}
