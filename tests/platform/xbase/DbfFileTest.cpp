// The DBF layer: values through the file and back, and damaged files refused by name.

#include "platform/xbase/DbfFile.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace melta::xbase {
namespace {

// A record is 46 bytes: a deletion flag at 0, SURNAME at 1, SUMMA at 21, MES at 35, D_BEGIN at 37
// and YES_DOX at 45. The tests below write and compare bytes at these offsets, so a change here
// changes them too.
QList<FieldInfo> sampleFields() {
    return {{QStringLiteral("SURNAME"), 'C', 20, 0},
            {QStringLiteral("SUMMA"), 'N', 14, 2},
            {QStringLiteral("MES"), 'N', 2, 0},
            {QStringLiteral("D_BEGIN"), 'D', 8, 0},
            {QStringLiteral("YES_DOX"), 'L', 1, 0}};
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(DbfFile, ValuesSurviveTheFileInCodePage866) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.dbf"));
    DbfFile::create(path, sampleFields());
    {
        // The inner scope closes the writer before the bytes are read back.
        DbfFile file(path, true);
        QByteArray r = file.blankRecord();
        file.encode(r, 0, Value::character(QStringLiteral("Иванов Ёж")));
        // SUMMA keeps two decimals, so the value is stored rounded, as -1234.57.
        file.encode(r, 1, Value::numeric(-1234.565));
        file.encode(r, 2, Value::numeric(12));
        file.encode(r, 3, Value::ofDate(QDate(2004, 2, 29)));
        file.encode(r, 4, Value::ofLogical(true));
        EXPECT_EQ(file.appendRecord(r), 1u);
        file.appendRecord(file.blankRecord());
    }
    const QByteArray bytes = readAll(path);
    // 32 bytes of file header, 32 for each of the five fields and one closing byte make 193. With
    // two records of 46 and the end mark 0x1A the file is 286 bytes long.
    const int header = 32 + 5 * 32 + 1;
    ASSERT_EQ(bytes.size(), header + 2 * 46 + 1);
    EXPECT_EQ(bytes.back(), 0x1A);
    // The record count starts at byte 4, low byte first.
    EXPECT_EQ(bytes[4], 2);
    // The record as other dBASE readers expect it.
    EXPECT_EQ(bytes.mid(header, 46), QByteArray(" \x88\xa2\xa0\xad\xae\xa2 \xf0\xa6           ") +
                                         QByteArray("      -1234.57122004022"
                                                    "9T"));

    DbfFile file(path, false);
    ASSERT_EQ(file.recordCount(), 2u);
    QByteArray r;
    file.readRecord(1, r);
    // decode keeps the padding: 9 characters and 11 blanks fill the 20 of SURNAME.
    EXPECT_EQ(file.decode(r, 0).text, QStringLiteral("Иванов Ёж           "));
    EXPECT_DOUBLE_EQ(file.decode(r, 1).number, -1234.57);
    EXPECT_EQ(file.decode(r, 3).date, QDate(2004, 2, 29));
    EXPECT_TRUE(file.decode(r, 4).logical);
    // The blank record gives zero, an invalid date and false rather than an error; only a record
    // number past the end throws.
    file.readRecord(2, r);
    EXPECT_EQ(file.decode(r, 1).number, 0.0);
    EXPECT_FALSE(file.decode(r, 3).date.isValid());
    EXPECT_FALSE(file.decode(r, 4).logical);
    EXPECT_THROW(file.readRecord(3, r), XbaseError);
}

TEST(DbfFile, NulInTextReadsAsBlankAndOddNumbersAsZero) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.dbf"));
    DbfFile::create(path, sampleFields());
    {
        DbfFile file(path, true);
        QByteArray r = file.blankRecord();
        // The length is passed explicitly, since the literal would otherwise end at its first NUL.
        // The offsets 1, 21 and 37 are the starts of SURNAME, SUMMA and D_BEGIN.
        r.replace(1, 4, QByteArray("AB\0\0", 4));
        r.replace(21, 14, QByteArray("**************"));
        r.replace(37, 8, QByteArray("00000000"));
        file.appendRecord(r);
    }
    DbfFile file(path, false);
    QByteArray r;
    file.readRecord(1, r);
    EXPECT_EQ(file.decode(r, 0).text, QStringLiteral("AB") + QString(18, u' '));
    EXPECT_EQ(file.decode(r, 1).number, 0.0);
    EXPECT_FALSE(file.decode(r, 3).date.isValid());
}

// Numbers as other writers store them read as Qt's parser reads their trimmed text.
TEST(DbfFile, NumberTextsReadAsTheirTrimmedText) {
    const char* texts[] = {"      1234.56",
                           "        -0.50",
                           "-12",
                           "0",
                           "",
                           "1.",
                           ".5",
                           "-.5",
                           "99999999999.99",
                           "12345678901234",
                           "1e5",
                           "+5",
                           "12 34",
                           "--1",
                           "-",
                           ".",
                           "1.2.3",
                           "\t7",
                           "0.1000000000001",
                           "-0"};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.dbf"));
    DbfFile::create(path, sampleFields());
    DbfFile file(path, true);
    for (const char* text : texts) {
        QByteArray r = file.blankRecord();
        const QByteArray digits(text);
        // Right-aligns the text so that it ends with SUMMA at offset 35: "-12" starts at 21 + 14 -
        // 3 = 32.
        r.replace(21 + 14 - digits.size(), digits.size(), digits);
        bool ok = false;
        // The expected value comes from the field's own 14 bytes, the same ones decode reads.
        const QByteArray trimmed = QByteArray(r.constData() + 21, 14).trimmed();
        const double expected = trimmed.isEmpty() ? 0.0 : trimmed.toDouble(&ok);
        const double read = file.decode(r, 1).number;
        // Text the parser refuses, such as "--1" or "12 34", must read as zero, as an empty field
        // does.
        EXPECT_EQ(read, trimmed.isEmpty() || ok ? expected : 0.0) << text;
        // -0.0 equals 0.0 in the comparison above, so the sign of "-0" needs a check of its own.
        EXPECT_EQ(std::signbit(read), std::signbit(ok ? expected : 0.0)) << text;
    }
}

TEST(DbfFile, RefusesValuesThatDoNotFit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.dbf"));
    DbfFile::create(path, sampleFields());
    DbfFile file(path, true);
    QByteArray r = file.blankRecord();
    // Caught by hand instead of with EXPECT_THROW because the message must name the field and the
    // reason.
    try {
        file.encode(r, 2, Value::numeric(123));
        FAIL() << "three digits went into N2";
    } catch (const XbaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("MES"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("не помещается"))) << e.what();
    }
    EXPECT_THROW(file.encode(r, 2, Value::character(QStringLiteral("1"))), XbaseError);
    // Neither refusal has changed the record: encode leaves it as it was when it throws.
    EXPECT_EQ(r, file.blankRecord());
}

TEST(DbfFile, RefusesBadStructures) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.dbf"));
    // In order: no fields, a name starting with a digit, a name over ten characters, a repeated
    // name, a number 21 wide, three decimals in a width of 4 (0.000 needs 5), a date not 8 wide,
    // and the type M.
    const QList<QList<FieldInfo>> bad = {
        {},
        {{QStringLiteral("1A"), 'C', 5, 0}},
        {{QStringLiteral("TOO_LONG_NAME"), 'C', 5, 0}},
        {{QStringLiteral("A"), 'C', 5, 0}, {QStringLiteral("A"), 'N', 5, 0}},
        {{QStringLiteral("A"), 'N', 21, 0}},
        {{QStringLiteral("A"), 'N', 4, 3}},
        {{QStringLiteral("A"), 'D', 6, 0}},
        {{QStringLiteral("A"), 'M', 10, 0}},
    };
    for (const auto& fields : bad) {
        EXPECT_THROW(DbfFile::create(path, fields), XbaseError);
    }
    // A refused structure leaves no file behind.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(DbfFile, PackedCopyKeepsLiveRowsInOrderAndZapEmpties) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.dbf"));
    const QString packedPath = dir.filePath(QStringLiteral("packed.dbf"));
    DbfFile::create(path, sampleFields());
    DbfFile file(path, true);
    for (int i = 1; i <= 6; ++i) {
        QByteArray r = file.blankRecord();
        file.encode(r, 2, Value::numeric(i));
        // The first byte of a record is its deletion flag: even records are marked deleted, so 1,
        // 3 and 5 stay.
        r[0] = i % 2 == 0 ? '*' : ' ';
        file.appendRecord(r);
    }
    file.writePacked(packedPath);
    {
        DbfFile packed(packedPath, false);
        ASSERT_EQ(packed.recordCount(), 3u);
        QByteArray r;
        for (std::uint32_t i = 1; i <= 3; ++i) {
            packed.readRecord(i, r);
            // Packed record i holds 2 * i - 1, that is 1, 3 and 5, which shows that the order is
            // kept.
            EXPECT_EQ(packed.decode(r, 2).number, 2.0 * i - 1);
        }
        EXPECT_EQ(readAll(packedPath).size(),
                  packed.headerLength() + 3 * packed.recordLength() + 1);
    }
    // writePacked fills another file and leaves the source with all six records; zap empties the
    // source itself, down to its header and the end mark.
    EXPECT_EQ(file.recordCount(), 6u);
    file.zap();
    EXPECT_EQ(file.recordCount(), 0u);
    EXPECT_EQ(readAll(path).size(), file.headerLength() + 1);
}

// Damaged files built here byte by byte: each refused with the file's name and the fault.
TEST(DbfFile, RefusesDamagedFilesByName) {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.dbf"));
    DbfFile::create(good, sampleFields());
    {
        DbfFile file(good, true);
        file.appendRecord(file.blankRecord());
    }
    const QByteArray bytes = readAll(good);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // Overwrites bytes in a copy of the good file without changing its length, so each case has
    // just the one fault.
    auto patched = [&](int at, QByteArray with) {
        QByteArray b = bytes;
        b.replace(at, with.size(), with);
        return b;
    };
    // Offsets follow the DBF header: version at 0, record count at 4, header length at 8, record
    // length at 10, low byte first. Field descriptors start at 32, with the type at +11 and the
    // width at +16; messages number fields from 1, so the fourth descriptor is "поля 4". The good
    // file holds one record, so a count of 16 claims more than is there, and the huge count times
    // 46 does not even fit 32 bits.
    const Case cases[] = {
        {"empty", QByteArray(), "заголовок"},
        {"short", bytes.left(20), "заголовок"},
        {"version", patched(0, "\x05"), "версия"},
        {"header length", patched(8, QByteArray("\xff\x7f", 2)), "длина заголовка"},
        {"field type", patched(32 + 11, "X"), "поля 1"},
        {"date length", patched(32 + 3 * 32 + 16, "\x07"), "поля 4"},
        {"no end of fields", patched(32 + 5 * 32, "\x41"), "поля"},
        {"record length", patched(10, QByteArray("\x10\x00", 2)), "длина записи"},
        {"count", patched(4, QByteArray("\x10\x00\x00\x00", 4)), "записей меньше"},
        {"huge count", patched(4, QByteArray("\xff\xff\xff\xff", 4)), "записей меньше"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".dbf"));
        writeAll(path, c.bytes);
        try {
            DbfFile file(path, false);
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const XbaseError& e) {
            EXPECT_TRUE(e.message().contains(path)) << c.name << ": " << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says)))
                << c.name << ": " << e.what();
        }
    }
    // A file that does not exist is refused with the same exception type as a damaged one.
    EXPECT_THROW(DbfFile(dir.filePath(QStringLiteral("none.dbf")), false), XbaseError);
}

}  // namespace
}  // namespace melta::xbase
