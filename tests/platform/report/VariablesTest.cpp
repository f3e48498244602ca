/*
 * Checks that a variable is found in any letter case, keeps the spelling it was first set with,
 * and counts as set even with a null string as its value, unlike a name that was unset or never
 * set.
 */
#include "platform/report/Variables.h"

#include <gtest/gtest.h>

using namespace melta::report;

TEST(Variables, NamesMatchInAnyCaseAndUnsetIsNotEmpty) {
    Variables v;
    v.set(QStringLiteral("sOblBj"), QStringLiteral("100"));
    EXPECT_EQ(v.value(QStringLiteral("SOBLBJ")).toString(), QStringLiteral("100"));
    v.set(QStringLiteral("soblbj"), QStringLiteral("200"));  // the same variable
    EXPECT_EQ(v.size(), 1);
    EXPECT_EQ(v.names(), QStringList{QStringLiteral("sOblBj")});
    EXPECT_EQ(v.text(QStringLiteral("SoblBJ")), QStringLiteral("200"));

    // A null QString must still leave a valid value behind.
    v.set(QStringLiteral("Empty"), QString());
    EXPECT_TRUE(v.isSet(QStringLiteral("EMPTY")));
    EXPECT_TRUE(v.value(QStringLiteral("empty")).isValid());
    EXPECT_FALSE(v.isSet(QStringLiteral("Missing")));
    EXPECT_FALSE(v.value(QStringLiteral("Missing")).isValid());

    v.unset(QStringLiteral("EMPTY"));
    EXPECT_FALSE(v.isSet(QStringLiteral("Empty")));
}
