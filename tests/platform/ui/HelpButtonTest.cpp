/*
 * Clicks the button made for help context 51 and checks that exactly one page, the one
 * HelpPageFolder wrote for that topic, reaches the opener installed there instead of a viewer.
 */
#include "platform/ui/HelpButton.h"
#include "platform/ui/HelpService.h"

#include "HelpPageFolder.h"
#include "support/Application.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace melta::ui;

TEST(HelpButton, OpensItsContext) {
    melta::test::application();
    melta::test::HelpPageFolder help(51);
    ASSERT_TRUE(help.written);
    std::unique_ptr<QPushButton> button(helpButton(51));
    EXPECT_EQ(button->text(), QStringLiteral("Помощь"));
    button->click();
    ASSERT_EQ(help.opened.size(), 1);
    EXPECT_EQ(help.opened[0].toLocalFile(), help.page);
}
