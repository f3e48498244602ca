/*
 * Pins down the helpers that build person keys, turn dates into months and age groups, round
 * amounts and append to protocol files, and the fixed-layout records they exchange. Most tests
 * walk a table whose rows sit on either side of a boundary, so a shifted limit fails on a named
 * value. The one shared global is sOtchGod, which the month functions read when no year is passed;
 * the test that sets it resets it.
 */
#include "core/CommVar.h"
#include "core/LibRecords.h"
#include "core/Ml_Tool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace melta {
namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(MlTool, PersonKeys) {
    // Each part is cut or padded with blanks to its own width, so the key always has the sum of
    // the widths, here 10 + 6 + 5 + 4 = 25. "ИВАНОВИЧ" loses its last three letters and "12" gains
    // two blanks.
    EXPECT_EQ(KeyFIOTab({QStringLiteral("ИВАНОВ"), 10}, {QStringLiteral("ИВАН"), 6},
                        {QStringLiteral("ИВАНОВИЧ"), 5}, {QStringLiteral("12"), 4}),
              QStringLiteral("ИВАНОВ    ИВАН  ИВАНО12  "));
    EXPECT_EQ(KeyFIOTab({QString(), 2}, {QString(), 1}, {QString(), 1}, {QString(), 1}),
              QStringLiteral("     "));
    // Without a width, KeyUnic pads to 8.
    EXPECT_EQ(KeyUnic(QStringLiteral("123")), QStringLiteral("123     "));
    EXPECT_EQ(KeyUnic({QStringLiteral("123456789"), 8}), QStringLiteral("12345678"));
}

TEST(MlTool, MonthsOfWorkAtTheYearsBoundaries) {
    struct Case {
        QDate dataIn;
        QDate dataOut;
        int first;
        int last;
    };
    // The year is 2004. A date outside it moves to the nearest end: starting earlier gives 1,
    // leaving later gives 12, and no date means the whole year on that side. Starting after the
    // year gives 13 and leaving before it gives 0, so first > last means that no month was worked.
    const Case cases[] = {
        {QDate(), QDate(), 1, 12},
        {QDate(2004, 3, 15), QDate(), 3, 12},
        {QDate(2003, 12, 31), QDate(2004, 1, 1), 1, 1},
        {QDate(2004, 1, 1), QDate(2004, 12, 31), 1, 12},
        {QDate(2005, 1, 1), QDate(2005, 2, 1), 13, 12},
        {QDate(1999, 6, 1), QDate(2003, 12, 31), 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MesDataIn(c.dataIn, 2004), c.first) << c.dataIn.toString().toStdString();
        EXPECT_EQ(MesDataOut(c.dataOut, 2004), c.last) << c.dataOut.toString().toStdString();
    }
    // The calls without a year take it from this global, which holds it as text.
    sOtchGod = QStringLiteral("2005");
    EXPECT_EQ(MesDataIn(QDate(2005, 7, 1)), 7);
    EXPECT_EQ(MesDataOut(QDate(2004, 12, 31)), 0);
    ResetCommVar();
}

TEST(MlTool, PensionAgeGroups) {
    struct Case {
        int year;
        bool man;
        int group;
    };
    // Group 1 begins with the birth year 1953 for men and 1957 for women; group 2 begins with 1967
    // for both.
    const Case cases[] = {
        {1952, true, 0}, {1953, true, 1},  {1956, true, 1}, {1956, false, 0}, {1957, false, 1},
        {1966, true, 1}, {1966, false, 1}, {1967, true, 2}, {1967, false, 2}, {1985, false, 2},
    };
    for (const Case& c : cases) {
        // Both ends of the year are tried because the birth year alone decides, not the day.
        EXPECT_EQ(PensAgeGroup(QDate(c.year, 12, 31), c.man), c.group) << c.year << c.man;
        EXPECT_EQ(PensAgeGroup(QDate(c.year, 1, 1), c.man), c.group) << c.year << c.man;
    }
    EXPECT_EQ(PensAgeGroup(QDate(), true), 0);  // no birth date: the oldest group
}

TEST(MlTool, MonthNames) {
    const char* nominative[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    const char* genitive[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                              "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(NameMes(m, 1), QString::fromUtf8(nominative[m - 1]));
        // Form 0 gives the nominative just as form 1 does; form 2 gives the genitive used in
        // dates.
        EXPECT_EQ(NameMes(m, 0), QString::fromUtf8(nominative[m - 1]));
        EXPECT_EQ(NameMes(m, 2), QString::fromUtf8(genitive[m - 1]));
    }
    EXPECT_EQ(NameMes(0, 1), QString());
    EXPECT_EQ(NameMes(13, 2), QString());
    EXPECT_EQ(StrZero2(7), QStringLiteral("07"));
    EXPECT_EQ(StrZero2(12), QStringLiteral("12"));
    // A longer number keeps its first two characters, not its last two.
    EXPECT_EQ(StrZero2(123), QStringLiteral("12"));
}

TEST(MlTool, RoundIntTakesHalvesUp) {
    struct Case {
        long double value;
        std::int32_t rounded;
    };
    // Halves go towards plus infinity, so -2.5 gives -2. A tiny nudge is added first, to catch
    // halves that lost a little in earlier arithmetic: 0.49999999995 is 5e-11 short of a half and
    // still becomes 1, while 0.4999999998 is 2e-10 short and stays 0.
    const Case cases[] = {
        {2.5L, 3},
        {2.4999L, 2},
        {2600006.5L, 2600007},
        {1048578.5L, 1048579},
        {static_cast<double>(2600006.5), 2600007},  // through a double as callers may pass it
        {static_cast<double>(1048578.5), 1048579},
        {3.5L, 4},
        {-2.5L, -2},
        {-2.5000001L, -3},
        {0.49999999995L, 1},  // within the nudge of a half
        {0.4999999998L, 0},
        {-2147483647.0L, -2147483647},
        {2147483645.6L, 2147483646},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundInt(c.value), c.rounded) << static_cast<double>(c.value);
    }
    // The range is checked on the argument and not on the result: 2147483645.6 above rounds to
    // 2147483646, yet 2147483646.0 itself is refused. At the lower end -2147483647 passes and
    // -2147483647.5 does not.
    for (long double bad : {3000000000.0L, -3000000000.0L, 2147483646.0L, -2147483647.5L}) {
        EXPECT_THROW(RoundInt(bad), AmountRangeError) << static_cast<double>(bad);
    }
    // NaN compares false with any limit, so a plain range test could let it through to an
    // undefined conversion.
    EXPECT_THROW(RoundInt(std::numeric_limits<long double>::quiet_NaN()), AmountRangeError);
    EXPECT_EQ(RoundInt(Money::parse(u"2600006.5").value()), 2600007);
    EXPECT_EQ(RoundInt(Money::parse(u"-2.5").value()), -2);
    EXPECT_THROW(RoundInt(Money::fromInt(3000000000LL)), AmountRangeError);
}

TEST(MlTool, RTrimBlankRemovesOnlyBlanks) {
    EXPECT_EQ(RTrimBlank(QStringLiteral(" ab  ")), QStringLiteral(" ab"));
    // A tab is not a blank here and protects nothing but itself: trimming stops at it.
    EXPECT_EQ(RTrimBlank(QStringLiteral("ab\t")), QStringLiteral("ab\t"));
    EXPECT_EQ(RTrimBlank(QStringLiteral("   ")), QString());
}

TEST(MlTool, FileAddLnOem) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LastOtch.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old protocol");
    f.close();
    // With false the file is only emptied and the text is not written; with true the text goes to
    // the end.
    EXPECT_TRUE(FileAddLnOem(QStringLiteral("ignored"), path, false));
    EXPECT_EQ(readBytes(path), QByteArray());
    EXPECT_TRUE(FileAddLnOem(QStringLiteral("          Протокол\r\n"), path, true));
    // No line break is added: the one in the result came with the first text.
    EXPECT_TRUE(FileAddLnOem(QStringLiteral("--"), path, true));
    EXPECT_EQ(readBytes(path), "          \x8F\xE0\xAE\xE2\xAE\xAA\xAE\xAB\r\n--");
    const QString fresh = dir.filePath(QStringLiteral("new.txt"));
    // A missing file is created, but a missing folder makes the call fail.
    EXPECT_TRUE(FileAddLnOem(QStringLiteral("a"), fresh, true));
    EXPECT_EQ(readBytes(fresh), "a");
    EXPECT_FALSE(FileAddLnOem(QStringLiteral("a"), dir.filePath(QStringLiteral("no/x.txt")), true));
    EXPECT_FALSE(
        FileAddLnOem(QStringLiteral("a"), dir.filePath(QStringLiteral("no/x.txt")), false));
    // Opening this device succeeds and only the writing fails, so the result has to cover the
    // write as well.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        EXPECT_FALSE(FileAddLnOem(QStringLiteral("a"), QStringLiteral("/dev/full"), true));
    }
}

template <class Record>
bool allZero(const Record& r) {
    // Whole objects are compared byte by byte, so padding between fields must be zero too.
    unsigned char zero[sizeof(Record)] = {};
    return std::memcmp(&r, zero, sizeof(Record)) == 0;
}

TEST(MlTool, InitZeroesTheExchangedRecords) {
    TRecOneMesESN esn;
    TRecOneMesNDFL ndfl;
    TArr12 arr;
    // The fill makes sure that the zeros found later come from the Init calls and not from memory
    // that happened to be clear. The cast keeps compilers from warning about memset on a class
    // type.
    std::memset(static_cast<void*>(&esn), 0x5A, sizeof esn);
    std::memset(static_cast<void*>(&ndfl), 0x5A, sizeof ndfl);
    std::memset(static_cast<void*>(&arr), 0x5A, sizeof arr);
    InitRecOneMesESN(esn);
    InitRecOneMesNDFL(ndfl);
    InitArr12(arr);
    EXPECT_TRUE(allZero(esn));
    EXPECT_TRUE(allZero(ndfl));
    EXPECT_TRUE(allZero(arr));
}

TEST(LibRecords, ShortTextsAndDates) {
    TStajPeriod period;
    // The field holds eight characters; the ninth is dropped and the length says 8.
    period.Unic.assign(QStringLiteral("123456789"));
    period.Terr.assign(QStringLiteral("РКС"));
    EXPECT_EQ(period.Unic.text(), QStringLiteral("12345678"));
    EXPECT_EQ(period.Unic.length, 8);
    EXPECT_EQ(period.Terr.text(), QStringLiteral("РКС"));
    EXPECT_EQ(static_cast<unsigned char>(period.Terr.chars[0]), 0xD0);  // code page 1251
    period.Begin = DelphiDays(QDate(2004, 1, 1));
    // Days are counted from 30 December 1899, as Delphi does.
    EXPECT_EQ(period.Begin, 37987.0);
    EXPECT_EQ(DateOfDelphiDays(period.Begin), QDate(2004, 1, 1));
    // Zero stands for no date and does not come back as 30 December 1899.
    EXPECT_EQ(DateOfDelphiDays(0), QDate());
}

}  // namespace
}  // namespace melta
