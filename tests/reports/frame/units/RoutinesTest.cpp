/*
 * Checks the small text, code page, file name and date helpers of the reports with tables of
 * inputs and wanted results, then the functions that put sums into report variables. The cases are
 * independent of each other and need no files or database.
 */
#include "platform/report/Report.h"
#include "reports/frame/ReportValues.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/frame/funct.h"

#include <gtest/gtest.h>

using namespace melta;

// Bit 1 replaces every occurrence and bit 2 ignores case. With "aXbxc", flags 2 therefore change
// just the first X, while flags 0 skip it and change the lowercase x.
TEST(Routines, StrReplaceFlags) {
    struct Case {
        const char* s;
        const char* from;
        const char* to;
        int flags;
        const char* want;
    };
    // Replaced text is not searched again, so "aaa" with a doubled "a" ends at six letters. An
    // empty search string leaves the input as it was.
    const Case cases[] = {
        {"aXbxc", "x", "-", 3, "a-b-c"}, {"aXbxc", "x", "-", 1, "aXb-c"},
        {"aXbxc", "x", "-", 2, "a-bxc"}, {"aXbxc", "x", "-", 0, "aXb-c"},
        {"aaa", "a", "aa", 1, "aaaaaa"}, {"", "x", "-", 3, ""},
        {"abc", "", "-", 3, "abc"},      {"ПриВЕТ вет", "вет", "!", 3, "При! !"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrReplaceFlags(QString::fromUtf8(c.s), QString::fromUtf8(c.from),
                                  QString::fromUtf8(c.to), c.flags),
                  QString::fromUtf8(c.want))
            << c.s << " flags " << c.flags;
    }
}

TEST(Routines, AddSlash) {
    EXPECT_EQ(AddSlash(QStringLiteral("C:\\WORK")), QStringLiteral("C:\\WORK\\"));
    EXPECT_EQ(AddSlash(QStringLiteral("C:\\WORK\\")), QStringLiteral("C:\\WORK\\"));
    // An empty path stays empty, since a lone backslash would mean the root folder.
    EXPECT_EQ(AddSlash(QString()), QString());
}

TEST(Routines, CodePageTables) {
    // The length is passed explicitly because the data begins with a zero byte, which would
    // otherwise end the string at once.
    EXPECT_EQ(DosToWin(QByteArray("\x00\xFF\xB3\x80\xAF\xE0\xEF\xF0\xF1", 9)),
              QByteArray("\x20\xA9\xB3\xC0\xEF\xF0\xFF\xA8\xB8", 9));
    EXPECT_EQ(WinToDos(QByteArray("\xC0\xEF\xF0\xFF\xA8\xB8\xA9\x41", 8)),
              QByteArray("\x80\xAF\xE0\xEF\xF0\xF1\xA9\x41", 8));
    // Every Cyrillic letter goes there and back unchanged.
    for (int c = 0xC0; c <= 0xFF; ++c) {
        const QByteArray one(1, static_cast<char>(c));
        EXPECT_EQ(DosToWin(WinToDos(one)), one) << c;
    }
}

TEST(Routines, GniFileName) {
    struct Case {
        const char* inn;
        int number;
        const char* want;
    };
    // The name takes five digits of the number, the 5th to 9th of ten or the 6th to 10th of
    // twelve, then the last two of the year. The extension is padded to three digits, but 1000
    // keeps all four.
    const Case cases[] = {
        {"7701234567", 7,
         "O23456"
         "04.007"},
        {"770123456789", 1,
         "O34567"
         "04.001"},
        {"7701234567", 1000,
         "O23456"
         "04.1000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GniFileName(QString::fromLatin1(c.inn), QStringLiteral("2004"), c.number),
                  QString::fromLatin1(c.want));
    }
}

TEST(Routines, DatePropisAndVersionText) {
    EXPECT_EQ(DatePropis(QDate(2004, 3, 5)), QStringLiteral("\"5\" марта 2004 года"));
    EXPECT_EQ(DatePropis(QDate(2005, 12, 31)), QStringLiteral("\"31\" декабря 2005 года"));
    EXPECT_EQ(DatePropis(QDate()), QString());
    // Trailing zeros of the hundredths are dropped, so 410 gives "4.1" and 400 just "4", while the
    // inner zero of 409 stays.
    const std::pair<int, const char*> versions[] = {
        {400, "4"}, {409, "4.09"}, {333, "3.33"}, {305, "3.05"}, {410, "4.1"}};
    for (const auto& [number, text] : versions) {
        EXPECT_EQ(VersOtchText(number), QString::fromLatin1(text)) << number;
    }
}

TEST(ReportValues, ZeroSumsAreBlankOnTheForm) {
    report::Variables vars;
    report::Report report(&vars);
    SetSumVariable(report, QStringLiteral("a1"), 0);
    // Raw 25000 is 2.5 and rounds up to 3, whereas 4999 is 0.4999, rounds to zero and becomes
    // blank.
    SetMoneyVariable(report, QStringLiteral("A2"), Money::fromRaw(25000));
    SetMoneyVariable(report, QStringLiteral("a3"), Money::fromRaw(4999));
    SetSumVariable(report, QStringLiteral("a4"), -7);
    // A blank sum is still a set variable, and names match regardless of case.
    EXPECT_TRUE(vars.isSet(QStringLiteral("A1")));
    EXPECT_EQ(vars.text(QStringLiteral("a1")), QString());
    EXPECT_EQ(vars.text(QStringLiteral("a2")), QStringLiteral("3"));
    EXPECT_EQ(vars.text(QStringLiteral("a3")), QString());
    EXPECT_EQ(vars.text(QStringLiteral("a4")), QStringLiteral("-7"));
}
