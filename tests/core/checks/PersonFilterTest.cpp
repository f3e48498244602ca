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

TEST(PersonFilter, StoredFiltersAcceptedOnlyInTheDialogsForms) {
    struct Case {
        const char* stored;
        const char* used;
        bool refused;
    };
    const Case cases[] = {
        {"INSERT = 1", "INSERT = 1", false},
        {"INSERT=1", "INSERT=1", false},
        {"RECNO() = 17", "RECNO() = 17", false},
        {"SHOP = \"5       \"", "SHOP = \"5       \"", false},
        {"SHOP = '5\"      '", "SHOP = '5\"      '", false},
        {"TRIM(UNIC)=\"1234567\"", "TRIM(UNIC)=\"1234567\"", false},
        {"1=1", "1=1", false},
        {"", "1=1", false},
        {"   ", "1=1", false},
        {"SHOP = \"5\" .OR. 1=1", "1=1", true},
        {"SHOP = \"5\" + \"\"", "1=1", true},
        {"RECNO() > 0", "1=1", true},
        {"SURNAME = \"ИВАНОВ\"", "1=1", true},
        {"RECNO() = 1; DELETE", "1=1", true},
    };
    for (const Case& c : cases) {
        const PersonFilter::Stored s = PersonFilter::fromStored(QString::fromUtf8(c.stored));
        EXPECT_EQ(s.filter, QString::fromUtf8(c.used)) << c.stored;
        EXPECT_EQ(s.refused, c.refused) << c.stored;
    }
}
