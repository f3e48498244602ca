/*
 * Takes archives through writing, listing, testing and extracting in a temporary folder, and
 * compares the files byte for byte. Sound archives come from writeZip; those with forbidden names
 * are built directly with libzip, and damaged ones by changing bytes of a good archive. The
 * failure cases share one rule: the files that were there before stay as they were, and nothing
 * new is left beside them.
 */
#include "platform/sys/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

namespace melta::sys {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The marker keeps a missing file apart from an empty one, which matters for the check of
// empty.dbf.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// An archive made straight with libzip, holding names our writer would never store.
void rawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries) {
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The last argument 1 of zip_source_buffer hands the buffer to libzip, which releases it
        // with free(), so it has to come from malloc. libzip reads it as late as zip_close, when
        // the bytes of the list could not be handed over for freeing.
        void* copy = malloc(size_t(bytes.size()));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t* src = zip_source_buffer(za, copy, zip_uint64_t(bytes.size()), 1);
        ASSERT_GE(zip_file_add(za, name.constData(), src, 0), 0);
    }
    // The archive reaches the disk here, not while entries are added.
    ASSERT_EQ(zip_close(za), 0);
}

class ZipArchiveTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // Gives 0;919;838; and so on. The numbers repeat after 1000 steps of 3890 bytes, so the 77800
    // bytes are the same on each call and compress well.
    QByteArray big() const {
        QByteArray bytes;
        for (int i = 0; i < 20000; ++i)
            bytes += QByteArray::number(i * 7919 % 1000) + ';';
        return bytes;
    }
};

TEST_F(ZipArchiveTest, WritesListsAndExtractsWithFoldersByteForByte) {
    writeFile(path("src/work/YEAR2004/SPIS.DBF"), big());
    writeFile(path("src/MELTA.INI"), "[Main]\r\nOtchGod=6\r\n");
    writeFile(path("src/empty.dbf"), "");
    const QStringList names{"work/YEAR2004/SPIS.DBF", "MELTA.INI", "empty.dbf"};
    ASSERT_TRUE(writeZip(path("a.zip"), path("src"), names).ok());
    // The temporary .part file must be gone after a successful write.
    EXPECT_FALSE(QFile::exists(path("a.zip.part")));

    QStringList listed;
    ASSERT_TRUE(listZip(path("a.zip"), listed).ok());
    EXPECT_EQ(listed, names);
    EXPECT_TRUE(testZip(path("a.zip")).ok());
    EXPECT_LT(QFileInfo(path("a.zip")).size(), big().size() / 2);  // deflated

    // An existing folder of another letter case receives the file.
    writeFile(path("dst/Work/year2004/spis.dbf"), "old");
    QStringList extracted;
    // An empty chooser takes all entries.
    ASSERT_TRUE(extractZip(path("a.zip"), path("dst"), {}, &extracted).ok());
    // The names reported are those in the archive, not the spelling of the existing folder on
    // disk.
    EXPECT_EQ(extracted, names);
    EXPECT_EQ(readFile(path("dst/Work/year2004/spis.dbf")), big());
    EXPECT_EQ(readFile(path("dst/MELTA.INI")), readFile(path("src/MELTA.INI")));
    EXPECT_EQ(readFile(path("dst/empty.dbf")), QByteArray());
    // Hidden entries are listed too, so that a leftover temporary file would show.
    QStringList left =
        QDir(path("dst")).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot);
    // Sorting again gives case-sensitive order, capitals first, whatever order QDir used.
    left.sort();
    EXPECT_EQ(left, (QStringList{"MELTA.INI", "Work", "empty.dbf"}));
}

TEST_F(ZipArchiveTest, ChooserPicksEntries) {
    writeFile(path("src/a.dbf"), "a");
    writeFile(path("src/b.txt"), "b");
    ASSERT_TRUE(writeZip(path("a.zip"), path("src"), {"a.dbf", "b.txt"}).ok());
    const auto dbfOnly = [](const QString& n) { return n.endsWith(".dbf"); };
    ASSERT_TRUE(extractZip(path("a.zip"), path("dst"), dbfOnly).ok());
    EXPECT_TRUE(QFile::exists(path("dst/a.dbf")));
    EXPECT_FALSE(QFile::exists(path("dst/b.txt")));
    const auto none = [](const QString&) { return false; };
    // Choosing nothing gives a code of its own and does not count as success.
    EXPECT_EQ(extractZip(path("a.zip"), path("dst"), none).code, ZipNoFiles);
}

TEST_F(ZipArchiveTest, WriteFailuresKeepTheOldArchive) {
    // Any bytes will do here, since the test asks just whether they survive.
    writeFile(path("old.zip"), "previous");
    EXPECT_EQ(writeZip(path("old.zip"), path("src"), {"missing.dbf"}).code, ZipReadFailed);
    EXPECT_EQ(writeZip(path("old.zip"), path("src"), {}).code, ZipNoFiles);
    EXPECT_EQ(readFile(path("old.zip")), "previous");
    writeFile(path("src/a.dbf"), "a");
    // The target's folder is not created on the way.
    EXPECT_EQ(writeZip(path("nofolder/x.zip"), path("src"), {"a.dbf"}).code, ZipWriteFailed);
}

TEST_F(ZipArchiveTest, NamesLeavingTheFolderAreRefusedAndNothingIsWritten) {
    // Steps upward, absolute paths and a drive letter, with either kind of slash.
    const QList<QByteArray> bad{"../evil.dbf",  "/tmp/evil.dbf", "work/../../evil.dbf",
                                "..\\evil.dbf", "C:\\evil.dbf",  "\\evil.dbf"};
    for (const QByteArray& name : bad) {
        SCOPED_TRACE(name.constData());
        EXPECT_FALSE(isSafeZipName(QString::fromLatin1(name)));
        // good.dbf comes first, so it would already be on disk if names were checked one by one
        // during extraction. Extracting into dst/in makes "../evil.dbf" and "work/../../evil.dbf"
        // point at dst/evil.dbf, which is looked for below.
        rawArchive(path("bad.zip"), {{"good.dbf", "good"}, {name, "evil"}});
        const ZipResult result = extractZip(path("bad.zip"), path("dst/in"));
        EXPECT_EQ(result.code, ZipBadName);
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("Недопустимое имя файла в архиве")));
        EXPECT_EQ(testZip(path("bad.zip")).code, ZipBadName);
        EXPECT_FALSE(QFile::exists(path("dst/in/good.dbf")));
        EXPECT_FALSE(QFile::exists(path("dst/evil.dbf")));
        EXPECT_FALSE(QFile::exists(path("evil.dbf")));
    }
    // Two dots are refused as a whole path part, not inside a longer name.
    for (const char* good : {"a.dbf", "work/YEAR2004/a.dbf", "x..y.dbf", "..a"})
        EXPECT_TRUE(isSafeZipName(QString::fromLatin1(good))) << good;
}

TEST_F(ZipArchiveTest, DamagedArchiveIsRefusedAndTheFilesStay) {
    writeFile(path("src/a.dbf"), "small");
    writeFile(path("src/b.dbf"), big());
    ASSERT_TRUE(writeZip(path("a.zip"), path("src"), {"a.dbf", "b.dbf"}).ok());
    QByteArray bytes = readFile(path("a.zip"));
    // Flip bytes in the middle of b.dbf's deflated data.
    const int at = bytes.indexOf("b.dbf") + 40;
    // XOR with a nonzero value changes each of the 16 bytes for certain.
    for (int i = 0; i < 16; ++i)
        bytes[at + i] = char(bytes[at + i] ^ 0x5a);
    writeFile(path("bad.zip"), bytes);
    // a.dbf is intact in the archive and precedes the damaged entry, yet its target must also
    // stay: no file may be replaced before the whole archive has proved readable.
    writeFile(path("dst/a.dbf"), "current a");
    writeFile(path("dst/b.dbf"), "current b");

    EXPECT_NE(testZip(path("bad.zip")).code, ZipOk);
    const ZipResult result = extractZip(path("bad.zip"), path("dst"));
    EXPECT_NE(result.code, ZipOk);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(readFile(path("dst/a.dbf")), "current a");
    EXPECT_EQ(readFile(path("dst/b.dbf")), "current b");
    EXPECT_EQ(QDir(path("dst")).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"a.dbf", "b.dbf"}));

    // A file that is no archive and one that does not exist give the same code.
    writeFile(path("junk.zip"), "this is no zip archive at all");
    EXPECT_EQ(extractZip(path("junk.zip"), path("dst")).code, ZipOpenFailed);
    EXPECT_EQ(testZip(path("missing.zip")).code, ZipOpenFailed);
}

}  // namespace
}  // namespace melta::sys
