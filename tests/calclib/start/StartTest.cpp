#include "calclib/LibState.h"
#include "core/CommVar.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace melta;

namespace {

void writeIni(const QString& folder, const QByteArray& text) {
    QFile f(folder + QStringLiteral("/MELTA.INI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

}  // namespace

// The year at load defaults to 2003, the year of a later create to 2004; a stored year wins
// over both, and a year out of range counts as missing. Nothing is written back.
TEST(LibraryStart, YearAtLoadAndAtCreate) {
    const struct {
        const char* ini;
        const char* atLoad;
        const char* atCreate;
    } cases[] = {
        {"[Main]\r\nOtst=2\r\n", "2003", "2004"},
        {"[Main]\r\nOtchGod=7\r\n", "2005", "2005"},
        {"[main]\r\notchgod=6\r\n", "2004", "2004"},
        {"[Main]\r\nOtchGod=-3\r\n", "2003", "2004"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        writeIni(dir.path(), c.ini);
        calclib::StartLibrary(dir.path());
        EXPECT_EQ(sOtchGod, QString::fromLatin1(c.atLoad)) << c.ini;
        EXPECT_EQ(calclib::YearOfSettings(6), QString::fromLatin1(c.atCreate)) << c.ini;
        EXPECT_EQ(sPathProg, dir.path() + QLatin1Char('/'));
        QFile f(dir.path() + QStringLiteral("/MELTA.INI"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(c.ini)) << "the library writes nothing at load";
    }
}
