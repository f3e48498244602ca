/*
 * Drives the message functions in two ways. The first two tests let a real box appear: onBox
 * queues a callback, the blocking call shows the box, and the callback presses a button whose
 * answer that call returns. The others install a message handler, which receives the message and
 * supplies the answer itself. Handlers and HelpService settings outlive a test, so each test that
 * changes them puts them back.
 */
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"

#include "HelpPageFolder.h"
#include "support/Application.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace melta::ui;

namespace {

// Runs fn on the box once it is shown.
void onBox(const std::function<void(QMessageBox*)>& fn) {
    // The call that shows the box blocks until it is answered, so onBox must come before it. The
    // zero timer then fires from the event loop that runs while the box is open.
    QTimer::singleShot(0, [fn] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                return fn(box);
        FAIL() << "no message box shown";
    });
}

QPushButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

}  // namespace

TEST(MessageBox, RussianButtonsTitleAndAnswer) {
    melta::test::application();
    setApplicationTitle(QStringLiteral("Мелта"));
    QStringList texts;
    QString title;
    onBox([&](QMessageBox* box) {
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            texts << b->text();
        buttonNamed(box, QStringLiteral("Нет"))->click();
    });
    const Button answer = confirm(QStringLiteral("Удалить?"), Yes | No | Cancel | Help, 5);
    EXPECT_EQ(answer, No);
    EXPECT_EQ(title, QStringLiteral("Мелта"));
    // Sorting makes the comparison independent of the order in which the box lays out its buttons.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"Да", "Нет", "Отмена", "Помощь"}));
}

TEST(MessageBox, HelpOpensTopicAndKeepsTheBoxOpen) {
    melta::test::application();
    melta::test::HelpPageFolder help(64);
    ASSERT_TRUE(help.written);
    bool stillOpen = false;
    onBox([&](QMessageBox* box) {
        buttonNamed(box, QStringLiteral("Помощь"))->click();
        // Lets events queued by the click run first, so a delayed close would be noticed too.
        QApplication::processEvents();
        stillOpen = box->isVisible();
        // Ends the box; without this click warning() would not return.
        buttonNamed(box, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(warning(QStringLiteral("Отсутствует модуль."), Ok | Help, 64), Ok);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(help.opened.size(), 1);
    EXPECT_EQ(help.opened[0].toLocalFile(), help.page);
}

TEST(MessageBox, HandlerSeesMessagesInsteadOfTheUser) {
    QList<Message> seen;
    auto previous = setMessageHandler([&](const Message& m) {
        seen << m;
        return Yes;
    });
    EXPECT_EQ(error(QStringLiteral("Ошибка принтера 5")), Yes);
    setMessageHandler(previous);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].kind, MessageKind::Error);
    EXPECT_EQ(seen[0].text, QStringLiteral("Ошибка принтера 5"));
}

TEST(HelpService, MissingPageSaysNoHelpIsInstalled) {
    QTemporaryDir dir;
    HelpService::setHelpFolder(dir.path());
    HelpService::setHelpFile(QStringLiteral("Ml_otch.hlp"));
    bool openerCalled = false;
    HelpService::setOpener([&](const QUrl&) { return openerCalled = true; });
    QList<Message> seen;
    auto previous = setMessageHandler([&](const Message& m) {
        seen << m;
        return Ok;
    });
    // The folder is empty, so topic 110 of Ml_otch.hlp is looked for as ml_otch/110.html, in lower
    // case, and reported through the message handler.
    EXPECT_FALSE(HelpService::show(110));
    setMessageHandler(previous);
    HelpService::setOpener(nullptr);
    HelpService::setHelpFolder({});
    HelpService::setHelpFile(QStringLiteral("melta.hlp"));
    EXPECT_FALSE(openerCalled);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].text.startsWith(QStringLiteral("Справка не установлена")));
    EXPECT_TRUE(seen[0].text.contains(QStringLiteral("ml_otch/110.html")));
}
