#include "platform/ui/HelpButton.h"
#include "platform/ui/HelpService.h"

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
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("melta"));
    QFile page(dir.filePath(QStringLiteral("melta/51.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    HelpService::setHelpFolder(dir.path());
    HelpService::setHelpFile(QStringLiteral("melta.hlp"));
    QList<QUrl> opened;
    HelpService::setOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    std::unique_ptr<QPushButton> button(helpButton(51));
    EXPECT_EQ(button->text(), QStringLiteral("Помощь"));
    button->click();
    HelpService::setOpener(nullptr);
    HelpService::setHelpFolder({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), page.fileName());
}
