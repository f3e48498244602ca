/*
 * Checks the program-wide settings and the small text and date helpers. The settings tests share a
 * path: a temporary folder goes to OpenProgramSettings, which fills the globals and rewrites the
 * settings file, and then both the globals and the bytes on disk are compared. The globals outlive
 * a test, so the fixture resets them; the tests without a fixture set iVersProg and the default
 * locale back by hand.
 */
#include "core/CommVar.h"
#include "core/LibZE.h"
#include "core/allvar.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace melta {
namespace {

// A file that cannot be opened gives a marker text, so a failed comparison tells a missing file
// from an empty one.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class GlobalsTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetCommVar();
        sys::setProgramFolder(QString());
    }
    QTemporaryDir dir;
};

TEST_F(GlobalsTest, MissingSettingsGive2004AndTheFileThenHoldsTheYear) {
    ASSERT_TRUE(OpenProgramSettings(dir.path()));
    EXPECT_EQ(sPathProg, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(sys::resolvePath(QStringLiteral("Melta.Ini")),
              dir.filePath(QStringLiteral("MELTA.INI")));
    EXPECT_EQ(sOtchGod, QStringLiteral("2004"));
    EXPECT_EQ(iOtstup, 0);
    // The year is stored as its distance from 1998: 2004 - 1998 = 6.
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("MELTA.INI"))), "[Main]\r\nOtchGod=6\r\n");
    SetPathWorkGod();
    EXPECT_EQ(sPathWorkGod, QStringLiteral("work\\YEAR2004\\"));
}

TEST_F(GlobalsTest, StoredYearAndMarginAreTaken) {
    struct Case {
        QByteArray stored;
        const char* year;
        const char* workFolder;
    };
    const Case cases[] = {
        {"0", "1998", "work\\"},
        {"7", "2005", "work\\YEAR2005\\"},
        {"abc", "2004", "work\\YEAR2004\\"},
        {"-3", "2004", "work\\YEAR2004\\"},
    };
    for (const Case& c : cases) {
        // A settings file carried over from Windows may be spelled in any case.
        const QString path = dir.filePath(QStringLiteral("melta.ini"));
        // Comment line, section spelling, key spelling and the OTST line must all survive the
        // rewrite; only the number after the equals sign may change.
        writeBytes(path, "; kept\r\n[MAIN]\r\notchgod=" + c.stored + "\r\nOTST=12\r\n");
        OpenProgramSettings(dir.path());
        EXPECT_EQ(sOtchGod, QString::fromUtf8(c.year)) << c.stored.constData();
        EXPECT_EQ(WorkGodFolder(sOtchGod), QString::fromUtf8(c.workFolder));
        EXPECT_EQ(iOtstup, 12);
        EXPECT_EQ(ProgIni->path(), path);
        // For "7" the year is 2005 and 7 is written back. For "abc" and "-3" the year falls back
        // to 2004, so the file ends up with 6 in place of the bad text.
        const int offset = QString::fromUtf8(c.year).toInt() - 1998;
        EXPECT_EQ(readBytes(path),
                  "; kept\r\n[MAIN]\r\notchgod=" + QByteArray::number(offset) + "\r\nOTST=12\r\n");
    }
}

TEST(AllvarTest, VersionLabelAndProgramNames) {
    EXPECT_EQ(VersionLabel(), QStringLiteral("версия 4.09"));
    EXPECT_EQ(ProgramFileName(QStringLiteral("Blank_0")), QStringLiteral("Blank_04"));
    EXPECT_EQ(ProgramFileName(QStringLiteral("Ml_Ved0")), QStringLiteral("Ml_Ved04"));
    // The version is held times one hundred: 512 reads as 5.12, and 400 shows that both decimals
    // are kept.
    iVersProg = 512;
    EXPECT_EQ(VersionLabel(), QStringLiteral("версия 5.12"));
    iVersProg = 400;
    EXPECT_EQ(VersionLabel(), QStringLiteral("версия 4.00"));
    iVersProg = kVersProg;
}

TEST(AllvarTest, QuickLettersExtendTheSearch) {
    const QDateTime start(QDate(2004, 3, 1), QTime(10, 0, 0));
    // The time of a letter is remembered between calls, so their order matters. The next one comes
    // 2500 ms later and extends the search; the last comes 2700 ms after that and does not.
    ExtendsSearch(start);
    EXPECT_TRUE(ExtendsSearch(start.addMSecs(2500)));
    EXPECT_FALSE(ExtendsSearch(start.addMSecs(2500 + 2700)));
}

TEST(FormatsTest, DatesAndNumbersIgnoreTheLocale) {
    // With a Russian default locale, a number formatted through it would show a decimal comma.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(ShortDateText(QDate(2004, 3, 5)), QStringLiteral("05.03.2004"));
    EXPECT_EQ(LongDateText(QDate(2004, 3, 5)), QStringLiteral("05 марта 2004 г."));
    EXPECT_EQ(LongDateText(QDate(2005, 12, 31)), QStringLiteral("31 декабря 2005 г."));
    EXPECT_EQ(ShortDateText(QDate()), QString());
    EXPECT_EQ(CurrToStr2(Money::parse(u"1234.5").value()), QStringLiteral("1234.50"));
    // Cutting off the third decimal, or rounding halves upwards, would give -0.01 here.
    EXPECT_EQ(CurrToStr2(Money::parse(u"-0.015").value()), QStringLiteral("-0.02"));
    QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace melta
