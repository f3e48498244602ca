// Any bytes as a table file: refused with an XbaseError or read whole, never a crash.

#include "platform/xbase/DbfFile.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// The block around the write closes the file, so all its bytes are on disk before the table opens
// the same path. The folder is kept for the whole process, and Truncate removes what a longer
// earlier input left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.dbf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        melta::xbase::DbfFile table(path, false);
        QByteArray record;
        // Records count from 1 and fields from 0.
        for (std::uint32_t r = 1; r <= table.recordCount(); ++r) {
            table.readRecord(r, record);
            for (std::size_t f = 0; f < table.fields().size(); ++f) {
                // The decoded value is dropped.
                table.decode(record, static_cast<int>(f));
            }
        }
    } catch (const melta::xbase::XbaseError&) {
    }
    return 0;
}
