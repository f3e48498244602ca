#include "core/M_LibCheck.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace melta;

namespace {

const char* kRoman = "R-ББ 999999";  // a birth certificate: numeral, hyphen, two letters

}  // namespace

TEST(VeriNomDocMask, NumbersAgainstMasks) {
    struct Case {
        const char* mask;
        const char* number;
        int result;
    };
    const Case cases[] = {
        {"99 999999", "45 123456", 0},
        {"99 999999", "45-123456", 3},    // a blank is wanted at 3
        {"99 999999", "45 1234567", 10},  // one too long: the length
        {"99 999999", "45 1234", 8},      // too short: the length plus one
        {"99 999999", "4A 123456", 2},
        {"R-", "IV-", 0},
        {"R-", "IVA-", 3},  // the A
        {"R-", "-", 1},     // at least one numeral letter
        {kRoman, "XIV-АБ 123456", 0},
        {kRoman, "XIV-Аб 123456", 6},  // small letter
        {kRoman, "XIV-ЁБ 123456", 5},  // Ё is not among А..Я
        {"SS", "a?", 0},
        {"SS", "a", 2},
        {"", "", 0},
        {"9Q", "12", 2},  // an unknown mask character fails
    };
    for (const Case& c : cases)
        EXPECT_EQ(VeriNomDocMask(QString::fromUtf8(c.mask), QString::fromUtf8(c.number)), c.result)
            << c.mask << " / " << c.number;
}

TEST(VeriNomDoc, KindMissingFromTheBook) {
    const QMap<QString, QString> book{{QStringLiteral("21"), QStringLiteral("99 99 999999")}};
    DocMaskLookup masks = [&](const QString& kind) -> std::optional<QString> {
        if (!book.contains(kind))
            return std::nullopt;
        return book.value(kind);
    };
    EXPECT_EQ(VeriNomDoc(masks, QStringLiteral("21"), QStringLiteral("45 02 123456")), 0);
    EXPECT_EQ(VeriNomDoc(masks, QStringLiteral("99"), QString()), 0);
    EXPECT_EQ(VeriNomDoc(masks, QStringLiteral("99"), QStringLiteral("1")), 1);
}

TEST(VeriNomPF, InsuranceNumbers) {
    struct Case {
        const char* number;
        int result;
    };
    const Case cases[] = {
        {"112-233-445 95", 0},
        {"112-233-445-95", 0},   // a hyphen before the check number too
        {"112-233-445 96", 14},  // wrong check number
        {"1A2-233-445 95", 2},   // a letter
        {"1A2-233 445 95", 8},   // a letter and a wrong separator: the separator
        {"112 233-445 95", 4},
        {"112-233-445/95", 12},
        {"920-001-000 00", 0},  // check sum 101 gives 00
        {"920-000-100 00", 0},  // check sum 100 gives 00
        {"920-000-100 01", 14},
        {"   -   -    00", 1},  // blanks are not zeros
        {"112-233-44  95", 11},
        {"112-233-445", 12},  // too short
        {"112-233-445 9", 14},
        {"112-233-445 950", 15},  // too long
        {"", 12},                 // the last failing separator
    };
    for (const Case& c : cases)
        EXPECT_EQ(VeriNomPF(QString::fromUtf8(c.number)), c.result) << c.number;
}

TEST(CharacterChecks, NamesAndAddresses) {
    struct Case {
        const char* text;
        bool fio;
        bool adres;
    };
    const Case cases[] = {
        {"ИВАНОВ ИВАН", true, true},     {"САЛТЫКОВ-ЩЕДРИН, М", true, true},
        {"СЕМЁНОВ", false, false},  // Ё
        {"ИВАНOВ", false, false},   // a Latin O
        {"Иванов", false, false},        {"Д. 5/2, КВ. 7 (\"СТАРЫЙ\") 'А'", false, true},
        {"УЛ. ЛЕНИНА; 5", false, false}, {"", true, true},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(IsFioChars(t), c.fio) << c.text;
        EXPECT_EQ(IsAdresChars(t), c.adres) << c.text;
    }
}

TEST(CharacterChecks, UpperAndCommas) {
    EXPECT_TRUE(IsUpper(QStringLiteral("ПЕТРОВ 1")));
    EXPECT_FALSE(IsUpper(QStringLiteral("Петров")));
    EXPECT_FALSE(IsUpper(QString()));
    EXPECT_EQ(CountComma(QStringLiteral("А,Б,,В")), 3);
    EXPECT_EQ(CountComma(QString()), 0);
}

TEST(IsTypeStreet, TypeAfterSomeBlank) {
    // The book finds a key beginning with the text, as its index does.
    const QStringList book{QStringLiteral("УЛ"), QStringLiteral("ПР-КТ"), QStringLiteral("ПЕР")};
    StreetTypeLookup types = [&](const QString& s) {
        for (const QString& k : book)
            if (k.startsWith(s))
                return true;
        return false;
    };
    struct Case {
        const char* text;
        bool result;
    };
    const Case cases[] = {
        {"ЛЕНИНА УЛ", true},        {"КРАСНЫЙ ПР-КТ", true},
        {"МАРКСА КАРЛА ПЕР", true},                      // after the second blank
        {"ЛЕНИНА", false},          {"ЛЕНИНА ", false},  // nothing after the blank
        {"ЛЕНИНА ПЛ", false},       {"УЛ", false},       // no blank before it
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTypeStreet(QString::fromUtf8(c.text), types), c.result) << c.text;
}

TEST(StrToMoney, OnlyNumbersWithPoint) {
    struct Case {
        const char* text;
        std::int64_t raw;
    };
    const Case cases[] = {
        {"1234.56", 12345600}, {"-0.5", -5000}, {"", 0}, {"12,5", 0}, {"abc", 0}, {"7", 70000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToMoney(QString::fromUtf8(c.text)).raw(), c.raw) << c.text;
}
