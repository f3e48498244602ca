/*
 * Reads and writes a dBASE table as a flat file: a header with field descriptors, then records of
 * one fixed length, then an end marker. The constructor opens the file and readHeader() checks it,
 * filling fields_, the lengths and count_, on which later offsets rest. Callers pass whole record
 * buffers: decode() and encode() convert single fields within a buffer, and readRecord(),
 * writeRecord() or appendRecord() move it from or to disk. The header's count decides which
 * records exist, so the order of count and data writes matters. create() and writePacked() build a
 * whole file in memory first.
 */
#include "platform/xbase/DbfFile.h"

#include "platform/text/CodePage.h"
#include "platform/text/Money.h"
#include "platform/xbase/FileIo.h"
#include "platform/xbase/LittleEndian.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>

namespace melta::xbase {
namespace {

constexpr int kPrefix = 32;
constexpr int kDescriptor = 32;
constexpr char kEndOfFile = 0x1A;
constexpr char kEndOfFields = 0x0D;
constexpr std::uint8_t kLanguage866 = 0x26;

// Today's date, asked of the calendar again only when a minute has passed (the calendar reads
// the time zone file on every call).
QDate today() {
    thread_local QDate date;
    thread_local std::time_t asked = 0;
    const std::time_t now = std::time(nullptr);
    // The date may lag up to a minute after midnight; a clock set back also forces a new reading.
    // Each thread keeps its own copy.
    if (!date.isValid() || now < asked || now - asked >= 60) {
        date = QDate::currentDate();
        asked = now;
    }
    return date;
}

void putDate(char* p) {
    const QDate date = today();
    p[0] = static_cast<char>((date.year() - 1900) & 0xFF);
    p[1] = static_cast<char>(date.month());
    p[2] = static_cast<char>(date.day());
}

// One to ten ASCII capitals, digits or underscores, not starting with a digit. Ten leaves room for
// a closing zero in the descriptor's eleven-byte name.
bool validName(const QString& name) {
    if (name.isEmpty() || name.size() > 10) {
        return false;
    }
    for (QChar c : name) {
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        if (!ok) {
            return false;
        }
    }
    return !(name[0] >= u'0' && name[0] <= u'9');
}

QString numberText(double number, int decimals) {
    // Up to four decimals and below 9e14 the text comes from Money; a larger number or more
    // decimals uses Qt's fixed notation, which writes no exponent.
    if (decimals <= 4 && std::fabs(number) < 9e14) {
        return Money::fromDouble(number).toString(decimals);
    }
    return QString::number(number, 'f', decimals);
}

// The number of a field as writers store it, blanks and [-]digits[.digits], read without a
// copy; nullopt for any other text (Qt's parser reads it).
std::optional<double> plainNumber(const char* p, int length) {
    int from = 0;
    int to = length;
    while (from < to && p[from] == ' ') {
        ++from;
    }
    while (to > from && p[to - 1] == ' ') {
        --to;
    }
    if (from == to) {
        return 0.0;
    }
    int digits = 0;
    bool point = false;
    for (int i = from; i < to; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else if (!(c == '-' && i == from)) {
            return std::nullopt;
        }
    }
    double number = 0;
    const auto [end, error] = std::from_chars(p + from, p + to, number);
    // A double is sure to hold 15 decimal digits; longer texts are left to the caller's other
    // parser, as is a lone minus or point, which has no digits. "  -12.50" has four digits and
    // gives -12.5.
    if (digits == 0 || digits > 15 || error != std::errc() || end != p + to) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

DbfFile::DbfFile(const QString& path, bool writable) : path_(path), writable_(writable) {
    fd_.reset(io::openOrThrow(path, writable, QStringLiteral("файл")));
    readHeader();
}

void DbfFile::fail(const QString& reason) const {
    throw XbaseError(QStringLiteral("Файл %1 поврежден: %2").arg(path_, reason));
}

void DbfFile::readHeader() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail(QStringLiteral("не удается узнать размер"));
    }
    const std::int64_t size = st.st_size;
    if (size < kPrefix + 1) {
        fail(QStringLiteral("заголовок короче 33 байт"));
    }
    char prefix[kPrefix];
    io::readExact(fd_, prefix, kPrefix, 0, path_);
    const auto version = static_cast<std::uint8_t>(prefix[0]);
    // Only the low three bits are compared, so 0x83 passes as well as 0x03.
    if ((version & 0x07) != 0x03) {
        fail(QStringLiteral("это не таблица dBASE (версия %1)").arg(version));
    }
    const std::uint32_t count = u32(prefix + 4);
    headerLength_ = u16(prefix + 8);
    recordLength_ = u16(prefix + 10);
    if (headerLength_ < kPrefix + kDescriptor + 1 || headerLength_ > size) {
        fail(QStringLiteral("неверная длина заголовка (%1)").arg(headerLength_));
    }
    QByteArray header(headerLength_, '\0');
    io::readExact(fd_, header.data(), headerLength_, 0, path_);

    fields_.clear();
    // Byte 0 of a record is the deletion flag, so the first field starts at 1.
    int offset = 1;
    int position = kPrefix;
    while (true) {
        if (position >= headerLength_) {
            fail(QStringLiteral("нет признака конца описаний полей"));
        }
        if (header[position] == kEndOfFields) {
            break;
        }
        if (position + kDescriptor > headerLength_) {
            fail(QStringLiteral("описание поля %1 обрезано").arg(fields_.size() + 1));
        }
        const char* d = header.constData() + position;
        Field field;
        field.info.name = QString::fromLatin1(d, qstrnlen(d, 11)).trimmed().toUpper();
        field.info.type = static_cast<char>(std::toupper(static_cast<unsigned char>(d[11])));
        int length = static_cast<std::uint8_t>(d[16]);
        int decimals = static_cast<std::uint8_t>(d[17]);
        if (field.info.type == 'F') {
            field.info.type = 'N';
        }
        if (field.info.type == 'C') {
            // A character field keeps the high byte of its length where others keep decimals: 44
            // and 1 give 44 + 256 = 300.
            length += decimals * 256;
            decimals = 0;
        }
        field.info.length = length;
        field.info.decimals = decimals;
        const FieldInfo& f = field.info;
        // Decimals need room for the point and a digit before it: length 5 allows 3 decimals (3 <
        // 4), not 4.
        const bool typeOk = (f.type == 'C' && f.length > 0) ||
                            (f.type == 'N' && f.length > 0 && f.length <= 20 &&
                             (f.decimals == 0 || f.decimals < f.length - 1)) ||
                            (f.type == 'D' && f.length == 8) || (f.type == 'L' && f.length == 1);
        if (f.name.isEmpty() || !typeOk) {
            fail(QStringLiteral("неверное описание поля %1 (%2 %3 %4)")
                     .arg(fields_.size() + 1)
                     .arg(f.name)
                     .arg(QChar::fromLatin1(f.type))
                     .arg(f.length));
        }
        field.offset = offset;
        offset += length;
        fields_.push_back(field);
        position += kDescriptor;
    }
    if (fields_.empty()) {
        fail(QStringLiteral("в таблице нет полей"));
    }
    // Having started from 1, offset now equals the flag plus the sum of all field lengths; any
    // other record length would misplace every record after the first.
    if (offset != recordLength_) {
        fail(QStringLiteral("длина записи %1 не равна сумме длин полей %2")
                 .arg(recordLength_)
                 .arg(offset));
    }
    indexNames();
    count_ = count;
    // 64-bit arithmetic keeps a large count from wrapping. Extra bytes after the last record are
    // accepted here; hasTornTail() reports them.
    if (static_cast<std::int64_t>(headerLength_) +
            static_cast<std::int64_t>(count) * recordLength_ >
        size) {
        fail(QStringLiteral("записей меньше, чем указано в заголовке (%1)").arg(count));
    }
}

// A name's hash with ASCII letters folded to upper case; nullopt for a name with other
// characters (those are looked up one by one).
std::optional<std::size_t> DbfFile::foldedHash(QStringView name) {
    std::size_t h = 0;
    for (const QChar c : name) {
        char16_t u = c.unicode();
        if (u > 0x7F) {
            return std::nullopt;
        }
        if (u >= u'a' && u <= u'z') {
            u = static_cast<char16_t>(u - 0x20);
        }
        h = h * 31 + u;
    }
    return h;
}

// Builds an open-addressing table of field numbers, -1 marking a free slot. The size is a power of
// two, so a mask replaces the remainder, and at least twice the field count, so probing always
// meets a free slot and stops: 5 fields give 16 slots. Names with non-ASCII letters are left out
// and found by fieldIndex()'s scan.
void DbfFile::indexNames() {
    std::size_t size = 8;
    while (size < fields_.size() * 2) {
        size *= 2;
    }
    slots_.assign(size, -1);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const std::optional<std::size_t> h = foldedHash(fields_[i].info.name);
        if (!h) {
            continue;
        }
        std::size_t at = *h & (size - 1);
        while (slots_[at] >= 0) {
            at = (at + 1) & (size - 1);
        }
        slots_[at] = static_cast<int>(i);
    }
}

// An ASCII name is settled by the hash table alone, a miss included; any other name is compared
// with the fields in turn. Case is ignored both ways, and of repeated names the first field is
// returned.
std::optional<int> DbfFile::fieldIndex(QStringView name) const {
    const std::optional<std::size_t> h = foldedHash(name);
    if (h && !slots_.empty()) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = *h & mask; slots_[at] >= 0; at = (at + 1) & mask) {
            if (name.compare(fields_[slots_[at]].info.name, Qt::CaseInsensitive) == 0) {
                return slots_[at];
            }
        }
        return std::nullopt;
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (name.compare(fields_[i].info.name, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::uint32_t DbfFile::refreshCount() {
    char bytes[4];
    io::readExact(fd_, bytes, 4, 4, path_);
    count_ = u32(bytes);
    return count_;
}

bool DbfFile::hasTornTail() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        return false;
    }
    const std::int64_t end = static_cast<std::int64_t>(headerLength_) +
                             static_cast<std::int64_t>(count_) * recordLength_;
    // One byte past the records may be the end marker. With header 65, record length 10 and 3
    // records, end is 95: a size of 96 gives false, 97 gives true.
    return st.st_size > end + 1;
}

QByteArray DbfFile::blankRecord() const {
    return QByteArray(recordLength_, ' ');
}

void DbfFile::readRecord(std::uint32_t recNo, QByteArray& buffer) const {
    if (recNo == 0 || recNo > count_) {
        throw XbaseError(QStringLiteral("Нет записи %1 в файле %2").arg(recNo).arg(path_));
    }
    buffer.resize(recordLength_);
    const std::int64_t at = headerLength_ + static_cast<std::int64_t>(recNo - 1) * recordLength_;
    io::readExact(fd_, buffer.data(), recordLength_, at, path_);
}

void DbfFile::readRecords(std::uint32_t first, std::uint32_t count, QByteArray& buffer) const {
    // The sum is taken in 64 bits so it cannot wrap past the check; first 3 with count 2 gives 4
    // and needs four records.
    if (first == 0 || count == 0 || first - 1 + static_cast<std::uint64_t>(count) > count_) {
        throw XbaseError(QStringLiteral("Нет записей %1..%2 в файле %3")
                             .arg(first)
                             .arg(static_cast<std::uint64_t>(first) + count - 1)
                             .arg(path_));
    }
    const std::int64_t size = static_cast<std::int64_t>(count) * recordLength_;
    buffer.resize(size);
    const std::int64_t at = headerLength_ + static_cast<std::int64_t>(first - 1) * recordLength_;
    io::readExact(fd_, buffer.data(), size, at, path_);
}

// Overwrites in place: record 3 with header 65 and length 10 lands at 65 + 2 * 10 = 85. The caller
// vouches for the number and for a buffer of at least recordLength_ bytes; the count is left
// alone.
void DbfFile::writeRecord(std::uint32_t recNo, const QByteArray& record) {
    const std::int64_t at = headerLength_ + static_cast<std::int64_t>(recNo - 1) * recordLength_;
    io::writeExact(fd_, record.constData(), recordLength_, at, path_);
}

// Writes the record and the end marker in one call without touching the count, so a record past
// the count stays out of readers' reach until writeCount().
void DbfFile::writeTail(std::uint32_t recNo, const QByteArray& record) {
    QByteArray bytes = record.left(recordLength_);
    bytes.append(kEndOfFile);
    const std::int64_t at = headerLength_ + static_cast<std::int64_t>(recNo - 1) * recordLength_;
    io::writeExact(fd_, bytes.constData(), bytes.size(), at, path_);
}

// Date and count lie side by side from byte 1, so one seven-byte write changes both. count_
// follows after the write, so an exception leaves it as it was.
void DbfFile::writeCount(std::uint32_t count) {
    char bytes[7];
    putDate(bytes);
    put32(bytes + 3, count);
    io::writeExact(fd_, bytes, sizeof bytes, 1, path_);
    count_ = count;
}

std::uint32_t DbfFile::appendRecord(const QByteArray& record) {
    const std::uint32_t recNo = count_ + 1;
    // Data goes first: if work stops between the two writes, the header still counts the old
    // records and the extra bytes are a tail that hasTornTail() can see. In the other order the
    // header would promise a record that is not there.
    writeTail(recNo, record);
    writeCount(recNo);
    return recNo;
}

QByteArray DbfFile::rawField(QByteArrayView record, int field) const {
    const Field& f = fields_.at(field);
    if (f.offset >= record.size()) {
        return {};
    }
    return record.sliced(f.offset, std::min<qsizetype>(f.info.length, record.size() - f.offset))
        .toByteArray();
}

// The buffer must hold a full record, since fields are read by offset. Unreadable content does not
// throw: numbers become 0, dates become invalid and logicals false.
Value DbfFile::decode(QByteArrayView record, int field) const {
    const Field& f = fields_.at(field);
    const char* p = record.constData() + f.offset;
    const int length = f.info.length;
    switch (f.info.type) {
        case 'N': {
            if (const std::optional<double> plain = plainNumber(p, length)) {
                return Value::numeric(*plain, length, f.info.decimals);
            }
            QByteArray text = QByteArray(p, length).trimmed();
            bool ok = false;
            double number = text.isEmpty() ? 0.0 : text.toDouble(&ok);
            if (!ok) {
                number = 0.0;
            }
            return Value::numeric(number, length, f.info.decimals);
        }
        case 'D': {
            const QByteArray text(p, 8);
            QDate date;
            if (text.trimmed().size() == 8) {
                date = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
            }
            return Value::ofDate(date);
        }
        case 'L':
            // strchr also finds the closing zero of its list, so a zero byte needs its own test to
            // count as false.
            return Value::ofLogical(std::strchr("TtYy", *p) != nullptr && *p != '\0');
        default: {
            QByteArray text(p, length);
            text.replace('\0', ' ');
            return Value::character(text::fromOem(text));
        }
    }
}

// Changes only the field's bytes in the buffer; the disk is untouched until a write call. Checks
// come before the first byte is stored, so a throw leaves the record's content as it was. Numbers
// and dates that do not fit are refused, while character text is cut to the length.
void DbfFile::encode(QByteArray& record, int field, const Value& value) const {
    const Field& f = fields_.at(field);
    char* p = record.data() + f.offset;
    const int length = f.info.length;
    auto tooWide = [&](const QString& shown) {
        throw XbaseError(QStringLiteral("Значение %1 не помещается в поле %2 таблицы %3")
                             .arg(shown, f.info.name, path_));
    };
    auto wrongType = [&]() {
        throw XbaseError(QStringLiteral("Значение неверного типа для поля %1 таблицы %2")
                             .arg(f.info.name, path_));
    };
    switch (f.info.type) {
        case 'N': {
            if (value.type != Value::Type::Numeric) {
                wrongType();
            }
            if (!std::isfinite(value.number)) {
                tooWide(QString::number(value.number));
            }
            const QByteArray text = numberText(value.number, f.info.decimals).toLatin1();
            if (text.size() > length) {
                tooWide(QString::fromLatin1(text));
            }
            std::memset(p, ' ', length - text.size());
            std::memcpy(p + length - text.size(), text.constData(), text.size());
            return;
        }
        case 'D': {
            if (value.type != Value::Type::Date) {
                wrongType();
            }
            const QByteArray text = value.date.isValid()
                                        ? value.date.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                                        : QByteArray(8, ' ');
            if (text.size() != 8) {
                tooWide(value.date.toString(QStringLiteral("dd.MM.yyyy")));
            }
            std::memcpy(p, text.constData(), 8);
            return;
        }
        case 'L':
            if (value.type != Value::Type::Logical) {
                wrongType();
            }
            *p = value.logical ? 'T' : 'F';
            return;
        default: {
            if (value.type != Value::Type::Character) {
                wrongType();
            }
            // The cut is made after conversion, since the field length counts code page bytes.
            const QByteArray text = text::toOem(value.text).left(length);
            std::memcpy(p, text.constData(), text.size());
            std::memset(p + text.size(), ' ', length - text.size());
            return;
        }
    }
}

// Stores ready text right-aligned without parsing it; only the length is checked, so the caller
// answers for the format and the field's type.
void DbfFile::encodeNumberText(QByteArray& record, int field, const QByteArray& text) const {
    const Field& f = fields_.at(field);
    if (text.size() > f.info.length) {
        throw XbaseError(QStringLiteral("Значение %1 не помещается в поле %2 таблицы %3")
                             .arg(QString::fromLatin1(text), f.info.name, path_));
    }
    char* p = record.data() + f.offset;
    std::memset(p, ' ', f.info.length - text.size());
    std::memcpy(p + f.info.length - text.size(), text.constData(), text.size());
}

// Throws at the first bad field, so create() writes nothing for a structure it refuses. The type
// letters must be capitals, and F is not taken here though readHeader() reads it as N.
void DbfFile::checkStructure(const QList<FieldInfo>& fields, const QString& path) {
    auto bad = [&](const FieldInfo& f, const QString& why) {
        throw XbaseError(
            QStringLiteral("Неверное поле %1 в структуре таблицы %2: %3").arg(f.name, path, why));
    };
    if (fields.isEmpty()) {
        throw XbaseError(QStringLiteral("В структуре таблицы %1 нет полей").arg(path));
    }
    int total = 1;
    QList<QString> seen;
    for (const FieldInfo& f : fields) {
        if (!validName(f.name)) {
            bad(f, QStringLiteral("недопустимое имя"));
        }
        if (seen.contains(f.name)) {
            bad(f, QStringLiteral("имя повторяется"));
        }
        seen.append(f.name);
        switch (f.type) {
            case 'C':
                if (f.length < 1 || f.length > 65535) {
                    bad(f, QStringLiteral("длина вне 1..65535"));
                }
                break;
            case 'N':
                if (f.length < 1 || f.length > 20 || f.decimals < 0 ||
                    (f.decimals > 0 && f.decimals >= f.length - 1)) {
                    bad(f, QStringLiteral("неверные длина или число знаков"));
                }
                break;
            case 'D':
                if (f.length != 8) {
                    bad(f, QStringLiteral("длина даты должна быть 8"));
                }
                break;
            case 'L':
                if (f.length != 1) {
                    bad(f, QStringLiteral("длина логического поля должна быть 1"));
                }
                break;
            default:
                bad(f, QStringLiteral("неизвестный тип"));
        }
        total += f.length;
    }
    // Record and header lengths both go into 16-bit header words. 2040 fields give a header of 32
    // + 32 * 2040 + 1 = 65313 bytes.
    if (total > 65535 || fields.size() > 2040) {
        throw XbaseError(QStringLiteral("Слишком длинная запись в структуре таблицы %1").arg(path));
    }
}

void DbfFile::create(const QString& path, const QList<FieldInfo>& fields) {
    checkStructure(fields, path);
    const int headerLength = kPrefix + kDescriptor * static_cast<int>(fields.size()) + 1;
    int recordLength = 1;
    for (const FieldInfo& f : fields) {
        recordLength += f.length;
    }
    // Zero filling supplies the end of each name and the header bytes not set below; the extra
    // byte is for the end marker. Three fields give 129 + 1 = 130 bytes.
    QByteArray bytes(headerLength + 1, '\0');
    char* h = bytes.data();
    h[0] = 0x03;
    putDate(h + 1);
    put32(h + 4, 0);
    put16(h + 8, headerLength);
    put16(h + 10, recordLength);
    h[29] = static_cast<char>(kLanguage866);
    int position = kPrefix;
    for (const FieldInfo& f : fields) {
        char* d = h + position;
        const QByteArray name = f.name.toLatin1();
        std::memcpy(d, name.constData(), name.size());
        d[11] = f.type;
        if (f.type == 'C') {
            // The split that readHeader() joins again: 300 is stored as 44 and 1.
            d[16] = static_cast<char>(f.length & 0xFF);
            d[17] = static_cast<char>(f.length >> 8);
        } else {
            d[16] = static_cast<char>(f.length);
            d[17] = static_cast<char>(f.decimals);
        }
        position += kDescriptor;
    }
    h[position] = kEndOfFields;
    h[headerLength] = kEndOfFile;
    io::writeWholeFile(path, bytes);
}

// Copies the header as it is and the records not marked '*', then corrects date and count. Records
// after a dropped one move up, so their numbers change, and anything that refers to them by number
// must be rebuilt. The source file stays unchanged.
void DbfFile::writePacked(const QString& target) const {
    QByteArray bytes(headerLength_, '\0');
    io::readExact(fd_, bytes.data(), headerLength_, 0, path_);
    QByteArray chunk;
    std::uint32_t kept = 0;
    constexpr std::uint32_t kChunk = 2048;
    for (std::uint32_t from = 1; from <= count_; from += kChunk) {
        const std::uint32_t n = std::min(kChunk, count_ - from + 1);
        readRecords(from, n, chunk);
        for (std::uint32_t i = 0; i < n; ++i) {
            const char* record = chunk.constData() + static_cast<qsizetype>(i) * recordLength_;
            if (*record != '*') {
                bytes.append(record, recordLength_);
                ++kept;
            }
        }
    }
    bytes.append(kEndOfFile);
    putDate(bytes.data() + 1);
    put32(bytes.data() + 4, kept);
    io::writeWholeFile(target, bytes, true);
}

// The count drops to zero first, so if a later step fails the header still describes an empty
// table; after that the marker moves to the start of the data and the old records are cut off.
void DbfFile::zap() {
    writeCount(0);
    const char eof = kEndOfFile;
    io::writeExact(fd_, &eof, 1, headerLength_, path_);
    if (::ftruncate(fd_, headerLength_ + 1) != 0) {
        io::failWrite(path_, errno);
    }
}

}  // namespace melta::xbase
