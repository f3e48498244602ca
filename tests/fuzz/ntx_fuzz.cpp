// Any bytes as an index file: refused with an XbaseError or walked and searched, never a
// crash or an endless walk.

#include "platform/xbase/NtxIndex.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using melta::xbase::NtxIndex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ntx"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        NtxIndex index(path, true);
        NtxIndex::Cursor c;
        // Seeks and short walks need no census: they are bounded by the tree's depth.
        index.seek(c, QByteArray("M"));
        for (int i = 0; i < 64 && !c.atEnd(); ++i) {
            index.next(c);
        }
        index.last(c);
        for (int i = 0; i < 64 && !c.atEnd(); ++i) {
            index.prev(c);
        }
        const NtxIndex::Census census = index.census();
        std::uint64_t walked = 0;
        for (bool more = index.first(c); more; more = index.next(c)) {
            if (++walked > census.keys) {
                __builtin_trap();
            }
        }
        const QByteArray key(index.header().keyLength, 'K');
        index.insert(key, 1);
        index.remove(key, 1);
        index.census();
    } catch (const melta::xbase::XbaseError&) {
    }
    return 0;
}
