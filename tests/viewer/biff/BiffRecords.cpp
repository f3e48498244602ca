/*
 * Takes the exporter's output apart so that tests can check it byte by byte. readCompound()
 * follows the sector chains of a compound file to its stream, records() cuts a stream into
 * numbered records, and substream() and withNumber() narrow that list down. Expected bytes are
 * written as text and turned into data by hex().
 */
#include "BiffRecords.h"

namespace biff_test {

// A record is a 2-byte number, a 2-byte length and then that many bytes, so the next one starts 4
// + length further on: a record at 0 with 6 bytes of data is followed by one at 10. Fewer than 4
// bytes left over are ignored, and data cut off by the end of the stream comes back shorter than
// its length says.
std::vector<Record> records(const QByteArray& stream) {
    std::vector<Record> out;
    qint64 at = 0;
    while (at + 4 <= stream.size()) {
        Record r;
        r.offset = at;
        r.number = u16(stream, int(at));
        const int length = u16(stream, int(at + 2));
        r.data = stream.mid(at + 4, length);
        out.push_back(r);
        at += 4 + length;
    }
    return out;
}

std::vector<Record> substream(const QByteArray& stream, qint64 offset) {
    std::vector<Record> out;
    for (Record& r : records(stream.mid(offset))) {
        // The records were read from a slice, so their offsets are moved back to count from the
        // start of the whole stream.
        r.offset += offset;
        out.push_back(r);
        // Record 10 is EOF. It is kept as the last record; without one, the list runs to the end
        // of the stream.
        if (r.number == 10) {
            break;
        }
    }
    return out;
}

std::vector<Record> withNumber(const std::vector<Record>& all, std::uint16_t number) {
    std::vector<Record> out;
    for (const Record& r : all) {
        if (r.number == number) {
            out.push_back(r);
        }
    }
    return out;
}

int countOf(const std::vector<Record>& all, std::uint16_t number) {
    return int(withNumber(all, number).size());
}

// Spaces are dropped, so expected bytes can be grouped by field.
QByteArray hex(const char* text) {
    QByteArray compact(text);
    compact.replace(' ', QByteArray());
    return QByteArray::fromHex(compact);
}

namespace {

// Joins the sectors of one chain, where fat[s] gives the sector after s and 0xFFFFFFFE ends it.
// Without a container, sectors lie in the file behind the 512-byte header, so sector 3 starts at
// 512 + 3 * 512 = 2048; with one, they count from its first byte. The error is set only on
// failure, so an earlier one is not wiped.
QByteArray chainData(const QByteArray& file, const std::vector<std::uint32_t>& fat,
                     std::uint32_t start, int sectorSize, const QByteArray* container,
                     QString* error) {
    QByteArray out;
    std::uint32_t s = start;
    int guard = 0;
    while (s != 0xFFFFFFFE) {
        // A number outside the table would read past its end, and a chain that loops would never
        // finish; the counter stops the second.
        if (s >= fat.size() || ++guard > 1000000) {
            *error = QStringLiteral("broken chain");
            return {};
        }
        if (container != nullptr) {
            out += container->mid(qint64(s) * sectorSize, sectorSize);
        } else {
            out += file.mid(512 + qint64(s) * sectorSize, sectorSize);
        }
        s = fat[s];
    }
    return out;
}

}  // namespace

CompoundStream readCompound(const QByteArray& file) {
    CompoundStream result;
    if (file.size() < 512 || file.left(8) != hex("D0CF11E0A1B11AE1") || file.size() % 512 != 0) {
        result.error = QStringLiteral("not a compound file");
        return result;
    }
    const int fatSectors = int(u32(file, 44));
    std::vector<std::uint32_t> fatList;
    // The header has room for 109 FAT sector numbers, from byte 76 to its end: 76 + 4 * 109 = 512.
    for (int i = 0; i < 109 && int(fatList.size()) < fatSectors; ++i) {
        fatList.push_back(u32(file, 76 + 4 * i));
    }
    std::uint32_t difat = u32(file, 68);
    // Further FAT sector numbers lie in chained sectors of 127 numbers each, whose last 4 bytes,
    // at 508, give the next such sector.
    while (difat != 0xFFFFFFFE && int(fatList.size()) < fatSectors) {
        const int base = 512 + int(difat) * 512;
        for (int k = 0; k < 127 && int(fatList.size()) < fatSectors; ++k) {
            fatList.push_back(u32(file, base + 4 * k));
        }
        difat = u32(file, base + 508);
    }
    std::vector<std::uint32_t> fat;
    for (std::uint32_t s : fatList) {
        for (int k = 0; k < 128; ++k) {
            fat.push_back(u32(file, 512 + int(s) * 512 + 4 * k));
        }
    }
    // Directory entries are 128 bytes, so 256 is the least that holds the root and one stream.
    const QByteArray dir = chainData(file, fat, u32(file, 48), 512, nullptr, &result.error);
    if (!result.error.isEmpty() || dir.size() < 256) {
        result.error = QStringLiteral("no directory");
        return result;
    }
    const std::uint32_t child = u32(dir, 76);
    const QByteArray entry = dir.mid(128 * int(child), 128);
    const int nameBytes = u16(entry, 64);
    // The stored length is in bytes and counts the closing zero: a name of 8 characters has 18,
    // and 18 / 2 - 1 = 8.
    result.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(entry.constData()),
                                     qMax(0, nameBytes / 2 - 1));
    const std::uint32_t size = u32(entry, 120);
    QByteArray data;
    // Streams below the size limit in the header are kept in 64-byte pieces inside the root
    // entry's own stream. That container is read first through the normal FAT, and the pieces are
    // then followed through the mini FAT.
    if (size < u32(file, 56)) {
        const QByteArray container =
            chainData(file, fat, u32(dir, 116), 512, nullptr, &result.error);
        std::vector<std::uint32_t> miniFat;
        const QByteArray miniFatBytes =
            chainData(file, fat, u32(file, 60), 512, nullptr, &result.error);
        for (int i = 0; i + 4 <= miniFatBytes.size(); i += 4) {
            miniFat.push_back(u32(miniFatBytes, i));
        }
        data = chainData(file, miniFat, u32(entry, 116), 64, &container, &result.error);
    } else {
        data = chainData(file, fat, u32(entry, 116), 512, nullptr, &result.error);
    }
    if (data.size() < qint64(size)) {
        result.error = QStringLiteral("stream too short");
    }
    // Chains give whole sectors, so the padding after the real size is cut off.
    result.data = data.left(size);
    return result;
}

}  // namespace biff_test
