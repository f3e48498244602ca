#include "viewer/biff/CompoundFile.h"

#include "viewer/biff/WholeFile.h"

#include <QtEndian>

#include <cstdint>

namespace melta::biff {

namespace {

constexpr int kSector = 512;
constexpr int kMiniSector = 64;
constexpr int kMiniCutoff = 4096;
constexpr int kPerSector = kSector / 4;  // sector numbers in one sector
constexpr int kHeaderDifat = 109;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

int sectorsFor(qint64 bytes, int size) {
    return int((bytes + size - 1) / size);
}

void put16(QByteArray& b, int at, std::uint16_t v) {
    qToLittleEndian(v, b.data() + at);
}

void put32(QByteArray& b, int at, std::uint32_t v) {
    qToLittleEndian(v, b.data() + at);
}

// Directory entry, 128 bytes
// | offset | size | meaning                                                  |
// | 0      | 64   | name, UTF-16LE with a terminating 0                      |
// | 64     | 2    | length of the name in bytes with the terminating 0       |
// | 66     | 1    | type: 0 unused, 2 stream, 5 root storage                 |
// | 67     | 1    | colour in the red-black tree: 1 black                    |
// | 68     | 4    | left sibling (FFFFFFFF none)                             |
// | 72     | 4    | right sibling                                            |
// | 76     | 4    | child                                                    |
// | 80     | 16   | class id, 0                                              |
// | 96     | 4    | state bits, 0                                            |
// | 100    | 16   | creation and modification times, 0                       |
// | 116    | 4    | first sector (of the mini stream for a stream < 4096)    |
// | 120    | 8    | size in bytes                                            |
QByteArray directoryEntry(const QString& name, std::uint8_t type, std::uint32_t child,
                          std::uint32_t start, std::uint32_t size) {
    QByteArray e(128, '\0');
    const QString kept = name.left(31);
    for (int i = 0; i < kept.size(); ++i) {
        put16(e, 2 * i, kept[i].unicode());
    }
    put16(e, 64, name.isEmpty() ? 0 : std::uint16_t(2 * (kept.size() + 1)));
    e[66] = char(type);
    e[67] = char(type == 0 ? 0 : 1);
    put32(e, 68, kNoStream);
    put32(e, 72, kNoStream);
    put32(e, 76, child);
    put32(e, 116, start);
    put32(e, 120, size);
    return e;
}

QByteArray padded(const QByteArray& data, int unit) {
    QByteArray out = data;
    const qsizetype rest = out.size() % unit;
    if (rest != 0) {
        out.append(QByteArray(unit - rest, '\0'));
    }
    return out;
}

}  // namespace

// Header, 512 bytes
// | offset | size | meaning                                                  |
// | 0      | 8    | signature D0 CF 11 E0 A1 B1 1A E1                        |
// | 8      | 16   | class id, 0                                              |
// | 24     | 2    | minor version 003E                                       |
// | 26     | 2    | major version 3                                          |
// | 28     | 2    | byte order FFFE (little-endian)                          |
// | 30     | 2    | sector shift 9 (512 bytes)                               |
// | 32     | 2    | mini sector shift 6 (64 bytes)                           |
// | 34     | 6    | 0                                                        |
// | 40     | 4    | directory sectors, 0 in version 3                        |
// | 44     | 4    | number of FAT sectors                                    |
// | 48     | 4    | first directory sector                                   |
// | 52     | 4    | transaction signature, 0                                 |
// | 56     | 4    | mini stream cutoff 4096                                  |
// | 60     | 4    | first mini FAT sector (FFFFFFFE none)                    |
// | 64     | 4    | number of mini FAT sectors                               |
// | 68     | 4    | first DIFAT sector (FFFFFFFE none)                       |
// | 72     | 4    | number of DIFAT sectors                                  |
// | 76     | 436  | the first 109 FAT sector numbers (FFFFFFFF unused)       |
// Sectors follow in this order: FAT, DIFAT, directory, mini FAT, mini stream, the stream.
QByteArray CompoundFile::Build(const QString& streamName, const QByteArray& stream) {
    const bool mini = stream.size() > 0 && stream.size() < kMiniCutoff;
    const int miniSectors = mini ? sectorsFor(stream.size(), kMiniSector) : 0;
    const int miniFat = mini ? sectorsFor(miniSectors, kPerSector) : 0;
    const int container = mini ? sectorsFor(qint64(miniSectors) * kMiniSector, kSector) : 0;
    const int big = mini ? 0 : sectorsFor(stream.size(), kSector);
    const int data = 1 + miniFat + container + big;
    int fat = 1;
    int difat = 0;
    for (;;) {
        const int needFat = sectorsFor(fat + difat + data, kPerSector);
        const int needDifat =
            needFat > kHeaderDifat ? sectorsFor(needFat - kHeaderDifat, kPerSector - 1) : 0;
        if (needFat == fat && needDifat == difat) {
            break;
        }
        fat = needFat;
        difat = needDifat;
    }
    const int dirSector = fat + difat;
    const int miniFatSector = dirSector + 1;
    const int containerSector = miniFatSector + miniFat;
    const int bigSector = containerSector + container;
    const int total = fat + difat + data;

    QByteArray fatTable(fat * kSector, '\xFF');
    int at = 0;
    auto entry = [&](std::uint32_t v) { put32(fatTable, 4 * at++, v); };
    auto chain = [&](int first, int count) {
        for (int i = 0; i < count; ++i) {
            entry(i + 1 < count ? std::uint32_t(first + i + 1) : kEndOfChain);
        }
    };
    for (int i = 0; i < fat; ++i) {
        entry(kFatSector);
    }
    for (int i = 0; i < difat; ++i) {
        entry(kDifatSector);
    }
    chain(dirSector, 1);
    chain(miniFatSector, miniFat);
    chain(containerSector, container);
    chain(bigSector, big);
    Q_ASSERT(at == total);

    QByteArray header(kSector, '\0');
    header.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    put16(header, 24, 0x003E);
    put16(header, 26, 3);
    put16(header, 28, 0xFFFE);
    put16(header, 30, 9);
    put16(header, 32, 6);
    put32(header, 44, std::uint32_t(fat));
    put32(header, 48, std::uint32_t(dirSector));
    put32(header, 56, kMiniCutoff);
    put32(header, 60, miniFat > 0 ? std::uint32_t(miniFatSector) : kEndOfChain);
    put32(header, 64, std::uint32_t(miniFat));
    put32(header, 68, difat > 0 ? std::uint32_t(fat) : kEndOfChain);
    put32(header, 72, std::uint32_t(difat));
    for (int i = 0; i < kHeaderDifat; ++i) {
        put32(header, 76 + 4 * i, i < fat ? std::uint32_t(i) : kFree);
    }

    // DIFAT sector: 127 FAT sector numbers, then the next DIFAT sector (FFFFFFFE last).
    QByteArray difatTable(difat * kSector, '\xFF');
    for (int s = 0; s < difat; ++s) {
        for (int k = 0; k < kPerSector - 1; ++k) {
            const int f = kHeaderDifat + s * (kPerSector - 1) + k;
            if (f < fat) {
                put32(difatTable, s * kSector + 4 * k, std::uint32_t(f));
            }
        }
        put32(difatTable, s * kSector + kSector - 4,
              s + 1 < difat ? std::uint32_t(fat + s + 1) : kEndOfChain);
    }

    QByteArray directory;
    const std::uint32_t rootStart = mini ? std::uint32_t(containerSector) : kEndOfChain;
    const std::uint32_t streamStart = mini ? 0 : (big > 0 ? std::uint32_t(bigSector) : kEndOfChain);
    directory += directoryEntry(QStringLiteral("Root Entry"), 5, 1, rootStart,
                                std::uint32_t(miniSectors * kMiniSector));
    directory +=
        directoryEntry(streamName, 2, kNoStream, streamStart, std::uint32_t(stream.size()));
    directory += directoryEntry(QString(), 0, kNoStream, 0, 0);
    directory += directoryEntry(QString(), 0, kNoStream, 0, 0);

    QByteArray miniFatTable(miniFat * kSector, '\xFF');
    for (int i = 0; i < miniSectors; ++i) {
        put32(miniFatTable, 4 * i, i + 1 < miniSectors ? std::uint32_t(i + 1) : kEndOfChain);
    }

    QByteArray out = header + fatTable + difatTable + directory + miniFatTable;
    out += padded(stream, kSector);
    Q_ASSERT(out.size() == qint64(kSector) * (total + 1));
    return out;
}

bool CompoundFile::Write(const QString& path, const QString& streamName, const QByteArray& stream,
                         QString* error) {
    if (WriteWholeFile(path, Build(streamName, stream))) {
        return true;
    }
    if (error != nullptr) {
        *error = CannotWriteFile(path);
    }
    return false;
}

}  // namespace melta::biff
