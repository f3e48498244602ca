/*
 * Checks how amounts and digit texts become Russian words, using tables of input and expected
 * text. The amount words are built on the digit-text words, and those rely on choosing one of
 * three noun forms by number. Each layer is tested directly, so a failure in the forms can be told
 * from one in the grouping or in the kopecks. The functions keep no state visible here, and the
 * cases can run in any order.
 */
#include "statements/NumTools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace melta {
namespace {

// Parsing decimal text avoids a detour through binary floating point, so 2147483647.99 arrives
// exactly. The result is dereferenced without a test: the text must be one that Money::parse
// accepts.
Money amountOf(const char* text) {
    return *Money::parse(QString::fromUtf8(text));
}

// Every group word and form, the teens, the kopecks, the sign and the 32-bit edge.
TEST(NumTools, SumToPropisWritesTheAmountInWords) {
    struct Case {
        const char* amount;
        const char* words;
    };
    // Thousands take feminine numerals ("Одна тысяча", "Две тысячи") while millions take masculine
    // ones. "рублей" stays the same after every number. Kopecks are cut and not rounded: 0.999
    // gives 99, 12.345 gives 34 and 0.0099 gives 00. The sign isn't written, so -5 reads as 5.
    const Case cases[] = {
        {"0", "Ноль рублей 00 коп."},
        {"1", "Один рублей 00 коп."},
        {"2", "Два рублей 00 коп."},
        {"3", "Три рублей 00 коп."},
        {"4", "Четыре рублей 00 коп."},
        {"5", "Пять рублей 00 коп."},
        {"10", "Десять рублей 00 коп."},
        {"11", "Одиннадцать рублей 00 коп."},
        {"12", "Двенадцать рублей 00 коп."},
        {"13", "Тринадцать рублей 00 коп."},
        {"14", "Четырнадцать рублей 00 коп."},
        {"19", "Девятнадцать рублей 00 коп."},
        {"20", "Двадцать рублей 00 коп."},
        {"21", "Двадцать один рублей 00 коп."},
        {"22", "Двадцать два рублей 00 коп."},
        {"99", "Девяносто девять рублей 00 коп."},
        {"101", "Сто один рублей 00 коп."},
        {"112", "Сто двенадцать рублей 00 коп."},
        {"999", "Девятьсот девяносто девять рублей 00 коп."},
        {"1000", "Одна тысяча рублей 00 коп."},
        {"2000", "Две тысячи рублей 00 коп."},
        {"3000", "Три тысячи рублей 00 коп."},
        {"4000", "Четыре тысячи рублей 00 коп."},
        {"5000", "Пять тысяч рублей 00 коп."},
        {"10000", "Десять тысяч рублей 00 коп."},
        {"11000", "Одиннадцать тысяч рублей 00 коп."},
        {"14000", "Четырнадцать тысяч рублей 00 коп."},
        {"21000", "Двадцать одна тысяча рублей 00 коп."},
        {"22000", "Двадцать две тысячи рублей 00 коп."},
        {"100000", "Сто тысяч рублей 00 коп."},
        {"101000", "Сто одна тысяча рублей 00 коп."},
        {"1000000", "Один миллион рублей 00 коп."},
        {"1000001", "Один миллион один рублей 00 коп."},
        {"1002000", "Один миллион две тысячи рублей 00 коп."},
        {"2000000", "Два миллиона рублей 00 коп."},
        {"5000000", "Пять миллионов рублей 00 коп."},
        {"11000000", "Одиннадцать миллионов рублей 00 коп."},
        {"21000000", "Двадцать один миллион рублей 00 коп."},
        {"1000000000", "Один миллиард рублей 00 коп."},
        {"1234.50", "Одна тысяча двести тридцать четыре рублей 50 коп."},
        {"0.05", "Ноль рублей 05 коп."},
        {"0.999", "Ноль рублей 99 коп."},
        {"12.345", "Двенадцать рублей 34 коп."},
        {"0.0099", "Ноль рублей 00 коп."},
        {"-5", "Пять рублей 00 коп."},
        {"-0.01", "Ноль рублей 01 коп."},
        // The largest amount whose roubles fit 32 bits, and the first beyond it.
        {"2147483647.99",
         "Два миллиарда сто сорок семь миллионов четыреста восемьдесят три "
         "тысячи шестьсот сорок семь рублей 99 коп."},
        {"2147483648",
         "Два миллиарда сто сорок семь миллионов четыреста восемьдесят три "
         "тысячи шестьсот сорок восемь рублей 00 коп."},
        {"3000000000000", "Три триллиона рублей 00 коп."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SumToPropis(amountOf(c.amount)), QString::fromUtf8(c.words)) << c.amount;
    }
}

// The largest raw value, 9223372036854775807, is 922337203685477.5807, hence 58 kopecks after
// cutting. The smallest differs by one ten-thousandth in size and reads the same. Its magnitude
// doesn't fit a signed 64-bit integer, so negating it as one would overflow.
TEST(NumTools, SumToPropisCoversTheWholeMoneyRange) {
    const QString words = QString::fromUtf8(
        "Девятьсот двадцать два триллиона триста тридцать семь миллиардов двести три "
        "миллиона шестьсот восемьдесят пять тысяч четыреста семьдесят семь рублей 58 коп.");
    EXPECT_EQ(SumToPropis(Money::fromRaw(std::numeric_limits<std::int64_t>::max())), words);
    EXPECT_EQ(SumToPropis(Money::fromRaw(std::numeric_limits<std::int64_t>::min())), words);
}

// The text is read in groups of three digits counted from the right, and a group of zeros adds
// neither a numeral nor a group word: 1000001000 skips the millions. Leading zeros don't count,
// and empty or all-zero text is "Ноль". The result ends with a blank, ready for the next word.
TEST(NumTools, NumPropisWritesDigitTexts) {
    struct Case {
        const char* digits;
        const char* words;
    };
    // Several inputs have more digits than a 64-bit integer can hold, so the digits must be
    // handled as text. In "12a" the letter takes the units place and counts as nothing, which
    // leaves 120.
    const Case cases[] = {
        {"", "Ноль "},
        {"0", "Ноль "},
        {"000", "Ноль "},
        {"007", "Семь "},
        {"000001", "Один "},
        {"111111", "Сто одиннадцать тысяч сто одиннадцать "},
        {"1001001", "Один миллион одна тысяча один "},
        {"1000001000", "Один миллиард одна тысяча "},
        {"19000000", "Девятнадцать миллионов "},
        {"1000000000000", "Один триллион "},
        {"1000000000000000", "Один квадриллион "},
        {"2000000000000000000", "Два квинтиллиона "},
        {"5000000000000000000", "Пять квинтиллионов "},
        {"1000000000000000000000", "Один секстиллион "},
        {"5000000000000000000000", "Пять секстиллионов "},
        {"21000000000000000000000000", "Двадцать один септиллион "},
        {"300000000000000000000000000", "Триста септиллионов "},
        // No word exists for the group above the septillions.
        {"1000000000000000000000000000", "Один "},
        {"12a", "Сто двадцать "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumPropis(QString::fromUtf8(c.digits)), QString::fromUtf8(c.words)) << c.digits;
    }
}

// A last digit of 1 picks the first form, 2 to 4 the second, and anything else the third. A 1 in
// the tens place overrides this: 111 and 112 end in 11 and 12 and take the third form, while 101
// and 104 don't. Empty text and a last character that is no digit also give the third.
TEST(NumTools, WordFormChoosesByTheLastTwoCharacters) {
    struct Case {
        const char* number;
        char form;
    };
    const Case cases[] = {
        {"1", 'o'},   {"21", 'o'},  {"101", 'o'}, {"2", 'f'},  {"4", 'f'},
        {"22", 'f'},  {"104", 'f'}, {"0", 'm'},   {"5", 'm'},  {"10", 'm'},
        {"11", 'm'},  {"12", 'm'},  {"14", 'm'},  {"15", 'm'}, {"20", 'm'},
        {"111", 'm'}, {"112", 'm'}, {"", 'm'},    {"x", 'm'},  {"1x", 'm'},
    };
    for (const Case& c : cases) {
        // One-letter forms show directly which of the three arguments was returned.
        const QString got = WordForm(QString::fromUtf8(c.number), QStringLiteral("o"),
                                     QStringLiteral("f"), QStringLiteral("m"));
        EXPECT_EQ(got, QString(QLatin1Char(c.form))) << c.number;
    }
}

// Only the left end is trimmed, since the trailing blank of "сто " separates it from a following
// word. QString::trimmed() wouldn't do: it strips both ends and also takes the no-break space,
// which has to stay here.
TEST(NumTools, TrimBlanksDropsOnlyLeadingControlsAndBlanks) {
    struct Case {
        QString text;
        QString trimmed;
    };
    // The zero character is built from QChar to put a real NUL in front of the text. Text made
    // only of blanks becomes empty.
    const Case cases[] = {
        {QStringLiteral("  сто "), QStringLiteral("сто ")},
        {QStringLiteral("\t\r\n x"), QStringLiteral("x")},
        {QString(QChar(0)) + QStringLiteral("б"), QStringLiteral("б")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
        {QStringLiteral("a  b  "), QStringLiteral("a  b  ")},
        {QString(QChar(0xA0)) + QStringLiteral("x"), QString(QChar(0xA0)) + QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << c.text.toStdString();
    }
}

}  // namespace
}  // namespace melta
