/*
 * Builds workbook records in memory, converting each integer to little-endian before it is
 * appended, whatever the byte order of the host. Data of known size goes through WriteRecord;
 * otherwise BeginRecord and EndRecord bracket the writes. The patch methods overwrite bytes in
 * place, so their positions must lie in data already written.
 */
#include "viewer/biff/BiffStream.h"

#include <QtEndian>

#include <cstring>

namespace melta::biff {

void BiffStream::WriteRecordHeader(std::uint16_t number, std::uint16_t length) {
    WriteWord(number);
    WriteWord(length);
}

void BiffStream::PatchRecordLength(qint64 recordStart, std::uint16_t length) {
    // Skips the 2-byte record number to reach the length field.
    qToLittleEndian(length, bytes_.data() + recordStart + 2);
}

void BiffStream::PatchDWord(qint64 position, std::uint32_t value) {
    qToLittleEndian(value, bytes_.data() + position);
}

qint64 BiffStream::BeginRecord(std::uint16_t number) {
    const qint64 start = Size();
    WriteRecordHeader(number, 0);
    return start;
}

void BiffStream::EndRecord(qint64 recordStart) {
    // The 4 header bytes do not count: a record begun at 100 with the stream now at 110 gets
    // length 6.
    PatchRecordLength(recordStart, std::uint16_t(Size() - recordStart - 4));
}

void BiffStream::WriteRecord(std::uint16_t number, QByteArrayView data) {
    WriteRecordHeader(number, std::uint16_t(data.size()));
    WriteBytes(data);
}

void BiffStream::WriteByte(std::uint8_t value) {
    bytes_.append(char(value));
}

void BiffStream::WriteWord(std::uint16_t value) {
    char b[2];
    qToLittleEndian(value, b);
    bytes_.append(b, 2);
}

void BiffStream::WriteDWord(std::uint32_t value) {
    char b[4];
    qToLittleEndian(value, b);
    bytes_.append(b, 4);
}

void BiffStream::WriteQWord(std::uint64_t value) {
    char b[8];
    qToLittleEndian(value, b);
    bytes_.append(b, 8);
}

void BiffStream::WriteDouble(double value) {
    std::uint64_t bits = 0;
    // Copies the bit pattern unchanged, so the integer writer settles the byte order of the double
    // too.
    std::memcpy(&bits, &value, sizeof bits);
    WriteQWord(bits);
}

void BiffStream::WriteBytes(QByteArrayView data) {
    bytes_.append(data.data(), data.size());
}

void BiffStream::WriteShortUnicode(QStringView text) {
    // Cutting first keeps the count within its byte and equal to the units written; a surrogate
    // pair counts as two.
    const QStringView kept = text.left(255);
    WriteByte(std::uint8_t(kept.size()));
    WriteByte(1);
    for (QChar c : kept) {
        WriteWord(c.unicode());
    }
}

void BiffStream::WriteUnicode(QStringView text) {
    const QStringView kept = text.left(65535);
    WriteWord(std::uint16_t(kept.size()));
    WriteByte(1);
    for (QChar c : kept) {
        WriteWord(c.unicode());
    }
}

void BiffStream::WriteHexBytes(const char* hex) {
    WriteBytes(hexBytes(hex));
}

QByteArray hexBytes(const char* hex) {
    QByteArray compact(hex);
    compact.replace(' ', QByteArray());
    return QByteArray::fromHex(compact);
}

}  // namespace melta::biff
