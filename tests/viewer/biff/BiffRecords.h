#pragma once
// Test helpers: the records of a BIFF8 stream, and the one stream of a compound file read
// back through its FAT (or mini FAT) the way a reader does.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <vector>

namespace biff_test {

struct Record {
    std::uint16_t number = 0;
    QByteArray data;
    qint64 offset = 0;  // of the record header in the stream
};

std::vector<Record> records(const QByteArray& stream);
// The records of one substream: from the BOF at offset to its EOF.
std::vector<Record> substream(const QByteArray& stream, qint64 offset);
std::vector<Record> withNumber(const std::vector<Record>& all, std::uint16_t number);
int countOf(const std::vector<Record>& all, std::uint16_t number);

inline std::uint16_t u16(const QByteArray& b, int at) {
    return qFromLittleEndian<std::uint16_t>(b.constData() + at);
}
inline std::uint32_t u32(const QByteArray& b, int at) {
    return qFromLittleEndian<std::uint32_t>(b.constData() + at);
}
QByteArray hex(const char* text);

struct CompoundStream {
    QString error;  // empty when the file was read
    QString name;
    QByteArray data;
};
CompoundStream readCompound(const QByteArray& file);

}  // namespace biff_test
