/*
 * Writes prepared reports to their file form, reads them back and feeds damaged input to the
 * reader. The sample report goes through save() and load() on disk, while damage is done in memory
 * to the result of toBytes() and given to fromBytes(). Messages are compared by a characteristic
 * word, so foreign, newer and damaged files must stay distinguishable.
 */
#include "FormFixture.h"

#include "platform/report/FrpFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace melta::report;

namespace {

using fixture::preparedForm;

TEST(FrpFile, SaveAndLoadGiveIdenticalPages) {
    PreparedReport saved = preparedForm();
    // Both changes are made after preparation, so the file has to carry the state of the pages and
    // not just what the template would give again.
    saved.setPageVisible(1, false);
    saved.setText(QStringLiteral("Amount"), QStringLiteral("typed [x]"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ved.frp"));
    QString error;
    ASSERT_TRUE(FrpFile::save(saved, path, &error)) << error.toStdString();
    PreparedReport loaded;
    ASSERT_TRUE(FrpFile::load(path, &loaded, &error)) << error.toStdString();
    EXPECT_TRUE(loaded == saved);
    EXPECT_EQ(loaded.value(QStringLiteral("amount")), QStringLiteral("typed [x]"));
    EXPECT_FALSE(loaded.pages[1].visible);
    EXPECT_EQ(FrpFile::toBytes(loaded), FrpFile::toBytes(saved));
}

TEST(FrpFile, DamagedFilesAreRefusedWithAMessage) {
    const QByteArray good = FrpFile::toBytes(preparedForm());
    auto patched = [&](int at, char value) {
        QByteArray b = good;
        b[at] = value;
        return b;
    };
    // The checksum cannot catch this change, so the reader has to refuse the count itself.
    QByteArray hugeCount = good;
    hugeCount[8] = char(0xFF);  // page count, not covered by the checksum
    hugeCount[11] = char(0x7F);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"empty", QByteArray(), "не является"},
        {"foreign", QByteArray("PK\3\4 not a report at all"), "не является"},
        {"newer version", patched(4, 9), "версией"},
        {"cut short", good.left(good.size() / 2), "поврежден"},
        {"one byte changed", patched(int(good.size()) - 5, good[good.size() - 5] ^ 0x20),
         "поврежден"},
        {"page count too large", hugeCount, "поврежден"},
    };
    for (const Case& c : cases) {
        PreparedReport out;
        // Starting with two pages shows that a refused file empties the output instead of leaving
        // old pages in it.
        out.pages.resize(2);
        QString error;
        EXPECT_FALSE(FrpFile::fromBytes(c.bytes, &out, &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.what << error.toStdString();
        EXPECT_EQ(out.pageCount(), 0) << c.what;
    }
}

TEST(FrpFile, AMissingFileNamesItself) {
    PreparedReport out;
    QString error;
    EXPECT_FALSE(FrpFile::load(QStringLiteral("/nonexistent/x.frp"), &out, &error));
    EXPECT_EQ(error, QStringLiteral("Нет файла /nonexistent/x.frp"));
}

}  // namespace
