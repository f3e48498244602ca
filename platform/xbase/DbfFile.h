#pragma once
// DbfFile: one dBASE III table file on disk, the layer under the cursor. It reads and writes
// whole records by number, converts fields between their bytes (code page 866) and Values,
// appends with the header count written last, writes a packed copy and zaps. It keeps no row cache,
// so every read sees what any other open of the file has written; the caller refreshes the count
// when it needs the latest. Locking and indexes are the caller's. A damaged file is refused at open
// with an XbaseError naming it.
//
// Header (little endian):
// | offset | size | meaning                                                    |
// |--------|------|------------------------------------------------------------|
// | 0      | 1    | version: 0x03 (dBASE III without memo)                      |
// | 1      | 3    | date of last update: year - 1900, month, day                |
// | 4      | 4    | record count                                               |
// | 8      | 2    | header length: 32 + 32 * fields + 1 (some writers add 1)    |
// | 10     | 2    | record length: 1 (deletion mark) + sum of field lengths     |
// | 12     | 20   | reserved (29: language driver, 0x26 for code page 866)      |
// | 32     | 32*n | field descriptors                                          |
// | 32+32n | 1    | 0x0D, end of descriptors                                    |
// Field descriptor:
// | offset | size | meaning                                                    |
// |--------|------|------------------------------------------------------------|
// | 0      | 11   | name, upper case, NUL padded                               |
// | 11     | 1    | type: C, N, D, L (F is read as N)                          |
// | 12     | 4    | reserved                                                   |
// | 16     | 1    | length (C: low byte; the decimals byte is its high byte)    |
// | 17     | 1    | decimals                                                   |
// | 18     | 14   | reserved                                                   |
// Records follow the header, each a mark (' ' live, '*' deleted) and the fields as text:
// C blank padded, N right aligned digits, D "YYYYMMDD" (blank: no date), L T/F/Y/N/?.
// The file ends with 0x1A after the last record.

#include "platform/xbase/Expression.h"
#include "platform/xbase/FileIo.h"
#include "platform/xbase/Value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace melta::xbase {

class DbfFile {
public:
    struct Field {
        FieldInfo info;
        int offset = 0;  // within the record, after the mark
    };

    // Throws XbaseError for a missing, unreadable or damaged file.
    DbfFile(const QString& path, bool writable);
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    // Writes a new empty table (replacing any file). Throws XbaseError for a bad structure.
    static void create(const QString& path, const QList<FieldInfo>& fields);
    // Checks a structure; throws XbaseError naming the bad field.
    static void checkStructure(const QList<FieldInfo>& fields, const QString& path);

    const QString& path() const { return path_; }
    // The name the file goes by after it was renamed.
    void setPath(const QString& path) { path_ = path; }
    int fd() const { return fd_; }
    bool writable() const { return writable_; }
    const std::vector<Field>& fields() const { return fields_; }
    // Field number of a name in any letter case (the first of equal names), or nullopt.
    std::optional<int> fieldIndex(QStringView name) const;
    int recordLength() const { return recordLength_; }
    int headerLength() const { return headerLength_; }

    std::uint32_t recordCount() const { return count_; }
    // Re-reads the count from the header (another open may have appended).
    std::uint32_t refreshCount();
    // True when the file holds bytes of a record past the count: an append that died before
    // writing its count.
    bool hasTornTail() const;

    QByteArray blankRecord() const;
    // Reads record recNo (1-based, at most the count) into buffer.
    void readRecord(std::uint32_t recNo, QByteArray& buffer) const;
    // Reads records first .. first + count - 1 (all within the count) into buffer, end to end.
    void readRecords(std::uint32_t first, std::uint32_t count, QByteArray& buffer) const;
    void writeRecord(std::uint32_t recNo, const QByteArray& record);
    // The record is written as number count + 1 together with the end byte; the header count
    // is then raised. Returns the new number.
    std::uint32_t appendRecord(const QByteArray& record);
    // Writes the record bytes of number count + 1 and the end byte, without the count.
    void writeTail(std::uint32_t recNo, const QByteArray& record);
    void writeCount(std::uint32_t count);

    Value decode(QByteArrayView record, int field) const;
    // Throws XbaseError when the value does not fit the field.
    void encode(QByteArray& record, int field, const Value& value) const;
    // Writes number text (digits, sign, point) right aligned into an N field.
    void encodeNumberText(QByteArray& record, int field, const QByteArray& text) const;
    // The stored bytes of a field, as they stand.
    QByteArray rawField(QByteArrayView record, int field) const;

    // Rewrites the file with no rows.
    void zap();
    // Writes to target a copy of this table without its deleted rows, flushed to disk.
    void writePacked(const QString& target) const;

private:
    void readHeader();
    static std::optional<std::size_t> foldedHash(QStringView name);
    void indexNames();
    void fail(const QString& reason) const;

    QString path_;
    io::FileHandle fd_;
    bool writable_ = false;
    std::vector<Field> fields_;
    std::vector<int> slots_;  // field numbers by foldedHash of their names, -1 for none
    int recordLength_ = 0;
    int headerLength_ = 0;
    std::uint32_t count_ = 0;
};

}  // namespace melta::xbase
