/*
 * Checks the weights that order code page 866 text, first by reading the table code by code, then
 * by sorting encoded names with the key comparison.
 */
#include "core/Collate.h"

#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

namespace melta {
namespace {

// Every Latin and Russian letter of code page 866 weighs what its code page 1251 code is.
TEST(Collate, LettersWeighTheirWindowsCodes) {
    const xbase::CollationTable& table = CollateTable();
    int letters = 0;
    for (int code = 0; code < 256; ++code) {
        const QString ch = text::fromOem(QByteArray(1, static_cast<char>(code)));
        const char16_t u = ch.at(0).unicode();
        const bool latin = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        // Ё (U+0401) and ё (U+0451) lie outside the Unicode run А..я (U+0410 to U+044F), so the
        // range test alone would miss them.
        const bool russian = (u >= u'А' && u <= u'я') || u == u'Ё' || u == u'ё';
        if (!latin && !russian) {
            continue;
        }
        const QByteArray ansi = text::toAnsi(ch);
        ++letters;
        EXPECT_EQ(table[code], static_cast<std::uint8_t>(ansi.at(0)))
            << "code " << code << " " << ch.toStdString();
    }
    // 26 Latin and 33 Russian letters in two cases each; the count shows that the filter above did
    // not skip a letter unnoticed.
    EXPECT_EQ(letters, 52 + 66);
}

TEST(Collate, CodesBelow80WeighThemselves) {
    for (int code = 0; code < 0x80; ++code) {
        EXPECT_EQ(CollateTable()[code], code);
    }
}

TEST(Collate, NamesSortLatinFirstThenCyrillicAlphabetically) {
    CollateInit();
    const QStringList expected = {"ABC", "Zorro", "АБВ", "Борисов", "Ёлкин", "Эмма", "ЯБЛОКО"};
    QList<QByteArray> keys;
    for (const QString& name : expected) {
        keys.append(text::toOem(name));
    }
    // Reversed so that the sort has to move the keys. The list above is just the input; the order
    // asked for stands in the assertion.
    std::reverse(keys.begin(), keys.end());
    std::sort(keys.begin(), keys.end(), [](const QByteArray& a, const QByteArray& b) {
        return xbase::collateCompare(a, b) < 0;
    });
    QStringList sorted;
    for (const QByteArray& key : keys) {
        sorted.append(text::fromOem(key));
    }
    // Ё weighs A8, below А (C0), as in code page 1251.
    EXPECT_EQ(sorted, (QStringList{"ABC", "Zorro", "Ёлкин", "АБВ", "Борисов", "Эмма", "ЯБЛОКО"}));
}

}  // namespace
}  // namespace melta
