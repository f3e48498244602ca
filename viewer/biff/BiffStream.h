#pragma once
// The byte stream a workbook is written into: records of a 2-byte number, a 2-byte data length
// and the data, all integers little-endian. Everything is appended at the end; the only writes
// behind the end are the patches of a record's length or of a 4-byte field whose value is
// known later. The stream keeps its bytes in memory; the caller puts them into a file.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <cstdint>

namespace melta::biff {

class BiffStream {
public:
    // The largest data part of one record.
    static constexpr int kMaxRecordData = 8224;

    qint64 Size() const { return bytes_.size(); }
    const QByteArray& Bytes() const { return bytes_; }

    void WriteRecordHeader(std::uint16_t number, std::uint16_t length);
    // Writes the length into the record that starts at recordStart.
    void PatchRecordLength(qint64 recordStart, std::uint16_t length);
    void PatchDWord(qint64 position, std::uint32_t value);
    // A record whose length is known only afterwards: BeginRecord writes it with length 0 and
    // returns its start; EndRecord patches the length with what was written since.
    qint64 BeginRecord(std::uint16_t number);
    void EndRecord(qint64 recordStart);
    // A whole record with its data.
    void WriteRecord(std::uint16_t number, QByteArrayView data = {});

    void WriteByte(std::uint8_t value);
    void WriteWord(std::uint16_t value);
    void WriteDWord(std::uint32_t value);
    void WriteQWord(std::uint64_t value);
    void WriteDouble(double value);
    void WriteBytes(QByteArrayView data);
    // 1-byte character count, option byte 1, the characters as UTF-16LE (at most 255).
    void WriteShortUnicode(QStringView text);
    // The same with a 2-byte character count (at most 65535 characters).
    void WriteUnicode(QStringView text);
    // Pairs of hexadecimal digits, one byte each; blanks between pairs are allowed.
    void WriteHexBytes(const char* hex);

private:
    QByteArray bytes_;
};

// The bytes of a hexadecimal text as WriteHexBytes writes them.
QByteArray hexBytes(const char* hex);

}  // namespace melta::biff
