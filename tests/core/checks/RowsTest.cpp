/*
 * Checks functions that read or repair table rows, look things up in small books or append one
 * file to another, with real files in temporary folders. RowFixture writes one row through Table,
 * and poke then changes its bytes directly in the file, which allows contents that the setters
 * would not write. The table is opened anew after such a change, so that the checks see what is on
 * the disk.
 */
#include "core/M_Lib.h"
#include "core/M_LibRows.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace melta;
using xbase::Table;

namespace {

// One row of MES-like fields; bytes of the stored row are then overwritten in place.
class RowFixture : public ::testing::Test {
protected:
    // Also called directly by the loop in IsTableValidTellsGarbageFromBlanks, so it must be able
    // to rebuild the table over an existing file. PATRON and SUMMA are not set and stay blank.
    void SetUp() override {
        path = dir.filePath(QStringLiteral("MES.DBF"));
        // The order and widths of the fields fix the offsets passed to poke: 10 + 6 + 8 puts MES
        // at 24. A change here moves the offsets of the fields that follow.
        Table::create(path, {{QStringLiteral("SURNAME"), 'C', 10, 0},
                             {QStringLiteral("NAME"), 'C', 6, 0},
                             {QStringLiteral("PATRON"), 'C', 8, 0},
                             {QStringLiteral("MES"), 'N', 2, 0},
                             {QStringLiteral("SUMMA"), 'N', 10, 2},
                             {QStringLiteral("DATA"), 'D', 8, 0},
                             {QStringLiteral("YES_DOX"), 'L', 1, 0},
                             {QStringLiteral("OPN"), 'L', 1, 0}});
        Table t;
        t.open(path);
        t.append();
        t.setString(u"SURNAME", QStringLiteral("ИВАНОВ"));
        t.setString(u"NAME", QStringLiteral("ПЁТР"));
        t.setInteger(u"MES", 3);
        t.setDate(u"DATA", QDate(2004, 5, 1));
        t.setBool(u"YES_DOX", true);
        t.setBool(u"OPN", false);
        t.post();
    }
    // Overwrites the stored bytes of a field of row 1 (offsets after the deletion mark).
    void poke(int offset, const QByteArray& bytes) {
        // ReadWrite keeps the existing contents; WriteOnly alone would empty the file.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray header = f.read(12);
        // The DBF header stores its own length in bytes 8 and 9, low byte first: 0x21 and 0x01
        // give 33 + 256 = 289. The first row starts right there.
        const int headerLength = quint8(header[8]) | (quint8(header[9]) << 8);
        f.seek(headerLength + 1 + offset);
        f.write(bytes);
    }
    bool valid() {
        Table t;
        t.open(path);
        t.first();
        return IsTableValid(t);
    }

    QTemporaryDir dir;
    QString path;
    // Offsets: SURNAME 0, NAME 10, PATRON 16, MES 24, SUMMA 26, DATA 36, YES_DOX 44, OPN 45.
};

}  // namespace

TEST_F(RowFixture, KeyFIOPadsEachPart) {
    Table t;
    t.open(path);
    t.first();
    // The parts keep their field widths of 10, 6 and 8, so the key has 24 characters, and the
    // blank PATRON still adds its eight.
    EXPECT_EQ(KeyFIO(t), QStringLiteral("ИВАНОВ    ПЁТР          "));
}

TEST_F(RowFixture, IsTableValidTellsGarbageFromBlanks) {
    struct Case {
        const char* what;
        int offset;
        QByteArray bytes;
        bool valid;
    };
    // Blank fields are valid, but text that does not parse is not: 20040231 is all digits and
    // still no date. The first case has no bytes to write and checks the row as SetUp leaves it.
    const Case cases[] = {
        {"as written", 0, {}, true},
        {"blank sum", 26, QByteArray(10, ' '), true},
        {"blank date", 36, QByteArray(8, ' '), true},
        {"letters in the sum", 26, "   12x4.00", false},
        {"no such date", 36, "20040231", false},
        {"negative month", 24, "-1", false},
    };
    for (const Case& c : cases) {
        // The table is rebuilt for each case; otherwise the bad bytes of one case would still be
        // there in the next.
        SetUp();
        if (!c.bytes.isEmpty())
            poke(c.offset, c.bytes);
        EXPECT_EQ(valid(), c.valid) << c.what;
    }
}

TEST_F(RowFixture, FixLogFieldsWritesBackOnlyInexactOnes) {
    poke(44, " ");  // empty: reads as false
    Table t;
    t.open(path);
    t.first();
    // Only YES_DOX counts: its blank reads as false but is not stored as F, while OPN already
    // holds an exact F.
    EXPECT_EQ(FixLogFields(t), 1);
    // The function leaves the row in edit state, and the caller has to post it for the change to
    // reach the file.
    EXPECT_EQ(t.state(), Table::State::Edit);
    t.post();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    const int headerLength = quint8(all[8]) | (quint8(all[9]) << 8);
    EXPECT_EQ(all.mid(headerLength + 1 + 44, 2), QByteArray("FF"));
    Table again;
    again.open(path);
    again.first();
    // With both fields exact there is nothing to write, and the row is not even put into edit
    // state.
    EXPECT_EQ(FixLogFields(again), 0);
    EXPECT_EQ(again.state(), Table::State::Browse);
}

TEST(BookLookups, DocumentMaskAndStreetTypeByTheBooksIndexes) {
    QTemporaryDir dir;
    const QString docsPath = dir.filePath(QStringLiteral("DOCS.DBF"));
    Table::create(docsPath,
                  {{QStringLiteral("KOD"), 'C', 2, 0}, {QStringLiteral("MASK"), 'C', 20, 0}});
    Table docs;
    docs.open(docsPath);
    for (auto [kod, mask] : {std::pair{"21", "99 99 999999"}, std::pair{"3", "R-ББ 999999"}}) {
        docs.append();
        docs.setString(u"KOD", QString::fromUtf8(kod));
        docs.setString(u"MASK", QString::fromUtf8(mask));
        docs.post();
    }
    const DocMaskLookup masks = DocMasksOf(docs);
    // The same lookup is asked before and after the index is set, so it must find the row either
    // way.
    EXPECT_EQ(masks(QStringLiteral("21")), QStringLiteral("99 99 999999"));  // no index yet
    docs.setOrder(
        docs.createIndex(dir.filePath(QStringLiteral("spr_dok.ntx")), QStringLiteral("KOD")));
    EXPECT_EQ(masks(QStringLiteral("21")), QStringLiteral("99 99 999999"));
    // An index search can stop at a key that merely begins with the text, as "21" does for "2";
    // the lookup has to compare the whole code.
    EXPECT_EQ(masks(QStringLiteral("2")), std::nullopt);  // not the mask of 21
    EXPECT_EQ(VeriNomDoc(masks, QStringLiteral("3"), QStringLiteral("IV-АБ 123456")), 0);
    // The number has 11 characters and the mask 12, so the result is the length plus one, 12.
    EXPECT_EQ(VeriNomDoc(masks, QStringLiteral("21"), QStringLiteral("45 02 12345")), 12);

    const QString typesPath = dir.filePath(QStringLiteral("TYPES.DBF"));
    Table::create(typesPath, {{QStringLiteral("SHORTNAME"), 'C', 10, 0}});
    Table types;
    types.open(typesPath);
    for (const char* t : {"УЛ", "ПР-КТ", "ПЕР"}) {
        types.append();
        types.setString(u"SHORTNAME", QString::fromUtf8(t));
        types.post();
    }
    types.setOrder(
        types.createIndex(dir.filePath(QStringLiteral("short.ntx")), QStringLiteral("SHORTNAME")));
    // "УЛ" after the blank is a key of the book; "ПЛ" in the next check begins none of the three
    // keys.
    EXPECT_TRUE(IsTypeStreet(QStringLiteral("ЛЕНИНА УЛ"), StreetTypesOf(types)));
    EXPECT_FALSE(IsTypeStreet(QStringLiteral("ЛЕНИНА ПЛ"), StreetTypesOf(types)));
}

TEST(Files, AddFileToFileAndDrives) {
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path());
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    const QString b = dir.filePath(QStringLiteral("b.txt"));
    QFile fa(a), fb(b);
    ASSERT_TRUE(fa.open(QIODevice::WriteOnly));
    fa.write("one\r\n");
    fa.close();
    // Constructing fb did not create b.txt, so at this point the source does not exist.
    EXPECT_FALSE(AddFileToFile(a, b));  // no source: nothing
    ASSERT_TRUE(fb.open(QIODevice::WriteOnly));
    fb.write("\x8e\xa4\xa8\xad\r\n");
    // Closing writes out the buffered bytes, so that AddFileToFile can read them through its own
    // handle.
    fb.close();
    EXPECT_TRUE(AddFileToFile(a, b));
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly));
    // The source follows the old contents, and its bytes above 127 arrive unchanged, so the copy
    // may not pass through a text conversion.
    EXPECT_EQ(fa.readAll(), QByteArray("one\r\n\x8e\xa4\xa8\xad\r\n"));
    // A missing target also gives false, even though the source exists.
    EXPECT_FALSE(AddFileToFile(dir.filePath(QStringLiteral("none.txt")), b));

    // A path in drive form and an existing folder both count; a missing folder and an empty text
    // do not.
    EXPECT_TRUE(IsDrive(QStringLiteral("A:\\")));
    EXPECT_TRUE(IsDrive(dir.path()));
    EXPECT_FALSE(IsDrive(dir.filePath(QStringLiteral("no/such"))));
    EXPECT_FALSE(IsDrive(QString()));
    sys::setProgramFolder({});
}
