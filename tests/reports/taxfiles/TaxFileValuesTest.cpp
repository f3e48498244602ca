/*
 * Pins the text that single values take in a tax file: integers, money, dates, file names,
 * versions and indicator codes. The number conversions get a callback and still return a zero for
 * bad input, so the tests check both the written text and the collected messages. Tables hold the
 * cases, and the input is streamed into each failure to tell them apart.
 */
#include "reports/taxfiles/TaxFileValues.h"
#include "reports/taxfiles/TaxFileWriter.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace melta;

namespace {

struct Case {
    const char* text;
    const char* written;
    const char* message;  // empty: none
};

}  // namespace

// Empty text, a lone dash and zeros give "0" silently. Text is trimmed first, so " 1234.5 " is
// quoted in its message without the blanks. A number too large for the integer, 99999999999, is
// refused like a word.
TEST(TaxFileValuesTest, IntegerKind) {
    const Case cases[] = {
        {"", "0", ""},
        {"-", "0", ""},
        {" 00 ", "0", ""},
        {"\t42\r", "42", ""},
        {"-17", "-17", ""},
        {"abc", "0", "Выражение \"abc\" невозможно преобразовать в целое число"},
        {" 1234.5 ", "0", "Выражение \"1234.5\" невозможно преобразовать в целое число"},
        {"99999999999", "0", "Выражение \"99999999999\" невозможно преобразовать в целое число"},
    };
    for (const Case& c : cases) {
        QStringList messages;
        const QString written =
            IntegerValue(QString::fromUtf8(c.text), [&](const QString& m) { messages << m; });
        EXPECT_EQ(written, QString::fromUtf8(c.written)) << c.text;
        // Joining the list checks text and count at once: a second message would add a bar and
        // fail.
        EXPECT_EQ(messages.join("|"), QString::fromUtf8(c.message)) << c.text;
    }
}

// The comma becomes a point before the conversion, hence 12.5 in the message; the fraction still
// makes it no integer.
TEST(TaxFileValuesTest, IntegerAfterCommaShowsThePointInTheMessage) {
    QStringList messages;
    EXPECT_EQ(IntegerAfterCommaValue("12,5", [&](const QString& m) { messages << m; }), "0");
    EXPECT_EQ(messages, QStringList{"Выражение \"12.5\" невозможно преобразовать в целое число"});
}

// Halves round away from zero: 0.125 gives 0.13 and -0.125 gives -0.13. A comma is refused here,
// and a refused text is still written with the requested decimals, as "0.000" for three.
TEST(TaxFileValuesTest, MoneyKind) {
    struct MoneyCase {
        const char* text;
        int decimals;
        const char* written;
        bool message;
    };
    const MoneyCase cases[] = {
        {"1234.5", 2, "1234.50", false}, {"-7", 2, "-7.00", false},     {"", 2, "0.00", false},
        {"-", 2, "0.00", false},         {"14", 2, "14.00", false},     {"2.8", 2, "2.80", false},
        {"0.125", 2, "0.13", false},     {"-0.125", 2, "-0.13", false}, {"1234,5", 2, "0.00", true},
        {"abc", 3, "0.000", true},       {"0.2", 3, "0.200", false},    {"20", 3, "20.000", false},
        {"0,2", 3, "0.000", true},       {".5", 2, "0.50", false},
    };
    for (const MoneyCase& c : cases) {
        QStringList messages;
        EXPECT_EQ(MoneyValue(c.text, c.decimals, [&](const QString& m) { messages << m; }),
                  QString::fromUtf8(c.written))
            << c.text;
        EXPECT_EQ(messages.size(), c.message ? 1 : 0) << c.text;
    }
    QStringList messages;
    StrToNumChecked("1234,5", [&](const QString& m) { messages << m; });
    EXPECT_EQ(messages, QStringList{"Выражение \"1234,5\" невозможно преобразовать в число"});
}

// The conversion itself refuses blank text; MoneyValue above writes "0.00" for it without a
// message.
TEST(TaxFileValuesTest, EmptyTextIsNoNumberForTheNumberConversion) {
    QStringList messages;
    EXPECT_EQ(StrToNumChecked("  ", [&](const QString& m) { messages << m; }).raw(), 0);
    EXPECT_EQ(messages, QStringList{"Выражение \"\" невозможно преобразовать в число"});
}

TEST(TaxFileValuesTest, Dates) {
    EXPECT_EQ(DateValue(QDate(2005, 3, 1)), "01.03.2005");
    // An invalid date keeps the ten-character shape.
    EXPECT_EQ(DateValue(QDate()), "00.00.0000");
}

// After the O come the five INN digits before its check digits (one in a ten-digit INN, two in a
// twelve-digit one), the year's last two digits and the number padded to three: 56789, 05 and 001.
TEST(TaxFileValuesTest, FileNameAndVersionText) {
    EXPECT_EQ(TaxFileName("1234567890", "2005", 1), "O5678905.001");
    EXPECT_EQ(TaxFileName("771234567890", "2004", 7), "O4567804.007");
    EXPECT_EQ(TaxFileName("1234567890", "2005", 99), "O5678905.099");
    // The number counts hundredths, and trailing zeros are dropped: 410 gives 4.1, 400 gives 4.
    const std::pair<int, const char*> versions[] = {
        {409, "4.09"}, {400, "4"}, {410, "4.1"}, {333, "3.33"}, {5, "0.05"}};
    for (const auto& [nomVers, text] : versions) {
        EXPECT_EQ(VersionText(nomVers), QString::fromLatin1(text)) << nomVers;
    }
}

// The three numbers are padded to five, five and two digits: 22, 103, 10 become 00022, 00103, 10.
TEST(TaxFileValuesTest, IndicatorCodeDigits) {
    EXPECT_EQ(IndicatorCode(2, 100, 3), "000020010003");
    EXPECT_EQ(IndicatorCode(21, 21, 3), "000210002103");
    EXPECT_EQ(IndicatorCode(22, 103, 10), "000220010310");
}
