/*
 * Builds radio groups from one list of five captions and checks them through their QButtonGroup
 * and grid. A button's id is its index in the list, which ties together its caption, object name
 * and grid cell. The second test compares the two ways of selecting by index, which differ in what
 * an unknown index does.
 */
#include "platform/ui/RadioGroup.h"

#include "support/Application.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace melta::ui;

namespace {

const QStringList kItems{QStringLiteral("Первый"), QStringLiteral("Второй"),
                         QStringLiteral("Третий"), QStringLiteral("Четвертый"),
                         QStringLiteral("Пятый")};

}  // namespace

TEST(RadioGroup, ItemNumbersAreTheIdsAndNamesFollowTheBox) {
    melta::test::application();
    RadioGroup box(QStringLiteral("RadioGroupYear"), QStringLiteral("Год"), kItems, nullptr, 2);
    EXPECT_EQ(box.title(), QStringLiteral("Год"));
    EXPECT_EQ(box.objectName(), QStringLiteral("RadioGroupYear"));
    ASSERT_EQ(box.buttons()->buttons().size(), kItems.size());
    // QButtonGroup reports -1 while nothing is checked, so a new group starts without a choice.
    EXPECT_EQ(box.buttons()->checkedId(), -1);
    for (int i = 0; i < kItems.size(); ++i) {
        auto* radio = qobject_cast<QRadioButton*>(box.buttons()->button(i));
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->text(), kItems[i]);
        EXPECT_EQ(radio->objectName(), QStringLiteral("RadioGroupYear_%1").arg(i));
        // Two to a column: down first, then across.
        EXPECT_EQ(box.grid()->itemAtPosition(i % 2, i / 2)->widget(), radio);
    }
    // With no name given the buttons get none either, rather than a bare "_0"; with no column
    // argument the items share one column.
    RadioGroup unnamed({}, QStringLiteral("Без имени"), kItems, nullptr);
    EXPECT_TRUE(unnamed.objectName().isEmpty());
    EXPECT_TRUE(unnamed.buttons()->button(0)->objectName().isEmpty());
    EXPECT_EQ(unnamed.grid()->columnCount(), 1);
}

TEST(RadioGroup, UnknownIndexClearsOnlyThroughSetItemIndex) {
    melta::test::application();
    RadioGroup box({}, QStringLiteral("Выбор"), kItems, nullptr);
    QButtonGroup* group = box.buttons();
    EXPECT_TRUE(checkItem(group, 3));
    EXPECT_EQ(group->checkedId(), 3);
    // Both sides of the valid range 0 to 4 are tried; checkItem refuses and keeps item 3.
    for (int unknown : {-1, 5, 99}) {
        EXPECT_FALSE(checkItem(group, unknown));
        EXPECT_EQ(group->checkedId(), 3);
    }
    setItemIndex(group, 1);
    EXPECT_EQ(group->checkedId(), 1);
    // Here 7 is equally unknown, but setItemIndex clears the choice.
    setItemIndex(group, 7);
    EXPECT_EQ(group->checkedId(), -1);
    // The group stays exclusive after being cleared.
    setItemIndex(group, 0);
    setItemIndex(group, 2);
    EXPECT_EQ(group->checkedId(), 2);
    EXPECT_FALSE(group->button(0)->isChecked());
}
