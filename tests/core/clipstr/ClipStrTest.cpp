/*
 * Checks the string helpers that pad, repeat and test for blanks against fixed results, with a
 * table of cases for the two padding functions and single calls for the rest.
 */
#include "core/ClipStr.h"

#include <gtest/gtest.h>

namespace melta {
namespace {

TEST(ClipStr, Padding) {
    struct Case {
        bool left;
        const char* text;
        int width;
        char16_t fill;
        const char* expected;
    };
    // The result has the asked width whether the text is filled or cut, and both functions cut on
    // the right: PadL of "12345" to 3 gives "123", not "345". A zero or negative width gives an
    // empty string.
    const Case cases[] = {
        {false, "ABC", 5, u' ', "ABC  "},   {false, "АБВ", 5, u'*', "АБВ**"},
        {false, "ABCDE", 5, u' ', "ABCDE"}, {false, "ABCDEF", 3, u' ', "ABC"},
        {false, "", 2, u'.', ".."},         {false, "AB", 0, u' ', ""},
        {false, "AB", -1, u' ', ""},        {true, "123", 2, u'0', "12"},
        {true, "12345", 3, u'0', "123"},    {true, "7", 2, u'0', "07"},
        {true, "АБ", 4, u' ', "  АБ"},      {true, "ABC", 3, u'0', "ABC"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString got =
            c.left ? PadL(text, c.width, QChar(c.fill)) : PadR(text, c.width, QChar(c.fill));
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.text << " " << c.width;
    }
}

TEST(ClipStr, ReplicateSpaceEmpty) {
    EXPECT_EQ(Replicate(QLatin1Char('-'), 3), QStringLiteral("---"));
    EXPECT_EQ(Replicate(QLatin1Char('0'), 0), QString());
    EXPECT_EQ(Replicate(QLatin1Char('0'), -1), QString());
    EXPECT_EQ(Space(2), QStringLiteral("  "));
    EXPECT_TRUE(Empty(QStringLiteral("   ")));
    EXPECT_TRUE(Empty(QString()));
    // A tab counts as blank, just as a space does.
    EXPECT_TRUE(Empty(QStringLiteral(" \t ")));
    EXPECT_FALSE(Empty(QStringLiteral("  a ")));
}

}  // namespace
}  // namespace melta
