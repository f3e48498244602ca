#include "core/PersonFilter.h"

#include <gtest/gtest.h>

using namespace melta;

TEST(PersonFilter, FormsOfTheChoices) {
    EXPECT_EQ(PersonFilter::byChoice(0, 25, {}), QStringLiteral("INSERT = 1"));
    EXPECT_EQ(PersonFilter::byChoice(1, 25, {}), QStringLiteral("RECNO() = 25"));
    EXPECT_EQ(PersonFilter::byChoice(2, 25, QStringLiteral("5")),
              QStringLiteral("SHOP = \"5       \""));
    EXPECT_EQ(PersonFilter::byChoice(3, 25, {}), QStringLiteral("1=1"));
    EXPECT_EQ(PersonFilter::byChoice(7, 25, {}), QStringLiteral("RECNO() = 1"));
    // A code with a double quote is quoted the other way and stays one literal.
    EXPECT_EQ(PersonFilter::shop(QStringLiteral("A\"B")), QStringLiteral("SHOP = 'A\"B     '"));
    EXPECT_EQ(PersonFilter::unic(QStringLiteral(" 1234567 ")),
              QStringLiteral("TRIM(UNIC)=\"1234567\""));
}

// Every form a dialog of the programs writes is read back as it stands.
TEST(PersonFilter, StoredFormsOfTheDialogsAreAccepted) {
    const char* const forms[] = {
        "INSERT = 1",         "INSERT=1", "RECNO() = 17",           "SHOP = \"5       \"",
        "SHOP = '5\"      '", "1=1",      "TRIM(UNIC)=\"1234567\"", "TRIM(UNIC)==\"1234567\"",
    };
    for (const char* form : forms) {
        const PersonFilter::Stored s = PersonFilter::fromStored(QString::fromUtf8(form));
        EXPECT_FALSE(s.refused) << form;
        EXPECT_EQ(s.filter, QString::fromUtf8(form));
    }
    for (const QString& built :
         {PersonFilter::byChoice(0, 1, {}), PersonFilter::byChoice(1, 123, {}),
          PersonFilter::byChoice(2, 1, QStringLiteral("A\"B")), PersonFilter::byChoice(3, 1, {}),
          PersonFilter::unic(QStringLiteral("12'4")), PersonFilter::unicExact(QStringLiteral("7"))})
        EXPECT_FALSE(PersonFilter::fromStored(built).refused) << built.toStdString();
    // Nothing stored: all cards.
    EXPECT_EQ(PersonFilter::fromStored(QStringLiteral("  ")).filter, QStringLiteral("1=1"));
}

// Any other text is refused: no filter to use, and a message naming the key and the value.
TEST(PersonFilter, HostileStoredTextsAreRefused) {
    const char* const hostile[] = {
        "UPPER(SURNAME) = \"ИВАНОВ\"",  // a function call
        "SHOP = \"5",                   // an unbalanced quote
        "TRIM(UNIC)=\"1\" .OR. 1=1",    // a second condition
        "SHOP = \"5\" .OR. 1=1",
        "PAROL = \"1\"",         // a field not in SPIS
        "SURNAME = \"ИВАНОВ\"",  // a field the dialogs never filter on
        "SHOP = \"5\" + \"\"",
        "RECNO() > 0",
        "RECNO() = 1; DELETE",
    };
    for (const char* text : hostile) {
        const QString value = QString::fromUtf8(text);
        const PersonFilter::Stored s = PersonFilter::fromStored(value);
        EXPECT_TRUE(s.refused) << text;
        EXPECT_TRUE(s.filter.isEmpty()) << text;
        EXPECT_TRUE(s.message.contains(QStringLiteral("[Main] sFilSpis = ") + value)) << text;
    }
}
