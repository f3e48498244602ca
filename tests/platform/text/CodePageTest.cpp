/*
 * Converts text to and from the DOS and Windows Cyrillic code pages and checks that bytes survive
 * the round trip, that known letters have their standard codes, and that other characters become a
 * question mark.
 */
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

namespace melta::text {
namespace {

TEST(CodePage, EveryByteRoundTrips) {
    for (CodePage page : {CodePage::Oem866, CodePage::Ansi1251}) {
        QByteArray all;
        for (int b = 0; b < 256; ++b) {
            all.append(static_cast<char>(b));
        }
        // One character per byte is required, even for 0x98, which Windows-1251 leaves unassigned;
        // otherwise data read and written back would change.
        const QString text = decode(all, page);
        ASSERT_EQ(text.size(), 256);
        EXPECT_EQ(encode(text, page), all);
    }
}

TEST(CodePage, KnownCharacters) {
    struct Case {
        QString text;
        CodePage page;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("Ёж"), CodePage::Oem866, QByteArray("\xF0\xA6")},
        {QStringLiteral("АЯая"), CodePage::Oem866, QByteArray("\x80\x9F\xA0\xEF")},
        {QStringLiteral("№"), CodePage::Oem866, QByteArray("\xFC")},
        {QStringLiteral("Ёж"), CodePage::Ansi1251, QByteArray("\xA8\xE6")},
        {QStringLiteral("АЯая№"), CodePage::Ansi1251, QByteArray("\xC0\xDF\xE0\xFF\xB9")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.text, c.page), c.bytes) << c.text.toStdString();
        EXPECT_EQ(decode(c.bytes, c.page), c.text) << c.text.toStdString();
    }
}

TEST(CodePage, UnmappableBecomesQuestionMark) {
    // The euro sign is missing from page 866 and the shaded block from 1251. One character gives
    // one "?", so lengths stay.
    EXPECT_EQ(toOem(QStringLiteral("a€b")), QByteArray("a?b"));
    EXPECT_EQ(toAnsi(QStringLiteral("░")), QByteArray("?"));
}

}  // namespace
}  // namespace melta::text
