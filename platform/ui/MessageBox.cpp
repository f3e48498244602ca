/*
 * Shows modal boxes and turns the pressed button into a Button flag. The four shorthand functions
 * only fill in a Message; showMessage() does the work, handing it to the installed handler if
 * there is one and otherwise building a QMessageBox from the button table. The title and the
 * handler are process-wide state shared by all callers.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/HelpService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace melta::ui {
namespace {

// A static inside a function is built at first use, so the title can be set even while other
// globals are being initialised; handlerStore() works the same way.
QString& titleStore() {
    static QString title;
    return title;
}

MessageHandler& handlerStore() {
    static MessageHandler handler;
    return handler;
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Confirmation:
            return QMessageBox::Question;
    }
    // Reached only by a value outside the enumeration.
    return QMessageBox::NoIcon;
}

struct ButtonEntry {
    Button button;
    const char* text;
    QMessageBox::ButtonRole role;
};

// Buttons are added in this order, but the box places them by role according to the platform's
// style. The texts are UTF-8 and must be read with fromUtf8().
const ButtonEntry kButtons[] = {
    {Ok, "OK", QMessageBox::AcceptRole},     {Yes, "Да", QMessageBox::YesRole},
    {No, "Нет", QMessageBox::NoRole},        {Cancel, "Отмена", QMessageBox::RejectRole},
    {Help, "Помощь", QMessageBox::HelpRole},
};

// The answer when no button was clicked, the most cautious one first: Yes | No is 6, which lacks
// Cancel (8) but has No (4), so the answer is No.
Button escapeAnswer(int buttons) {
    if (buttons & Cancel)
        return Cancel;
    if (buttons & No)
        return No;
    return Ok;
}

}  // namespace

void setApplicationTitle(const QString& title) {
    titleStore() = title;
}

QString applicationTitle() {
    if (!titleStore().isEmpty())
        return titleStore();
    return QCoreApplication::applicationName();
}

Button showMessage(const Message& message, QWidget* parent) {
    // The handler is asked before any widget exists, and it gets the message as passed, with
    // NoButton not yet turned into Ok.
    if (handlerStore())
        return handlerStore()(message);
    int buttons = message.buttons == NoButton ? Ok : message.buttons;
    QMessageBox box(iconOf(message.kind), applicationTitle(), message.text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    for (const ButtonEntry& entry : kButtons) {
        if (!(buttons & entry.button))
            continue;
        QPushButton* b = box.addButton(QString::fromUtf8(entry.text), entry.role);
        // Buttons added by text and role have no standard button code, so each carries its flag as
        // a property, which is read back after exec().
        b->setProperty("meltaButton", static_cast<int>(entry.button));
        // addButton() has already wired the button to the box's own click handling, which would
        // end exec(). disconnect() must therefore come before the help handler is connected, or it
        // would remove that too. Capturing message by reference holds because exec() blocks inside
        // this call.
        if (entry.button == Help) {
            // Help answers without closing the box.
            b->disconnect();
            QObject::connect(b, &QPushButton::clicked,
                             [&message] { HelpService::show(message.helpContext); });
        }
    }
    box.exec();
    QAbstractButton* pressed = box.clickedButton();
    if (!pressed)
        return escapeAnswer(buttons);
    return static_cast<Button>(pressed->property("meltaButton").toInt());
}

Button information(const QString& text, int buttons, int helpContext) {
    return showMessage({MessageKind::Information, text, buttons, helpContext});
}

Button warning(const QString& text, int buttons, int helpContext) {
    return showMessage({MessageKind::Warning, text, buttons, helpContext});
}

Button error(const QString& text, int buttons, int helpContext) {
    return showMessage({MessageKind::Error, text, buttons, helpContext});
}

Button confirm(const QString& text, int buttons, int helpContext) {
    return showMessage({MessageKind::Confirmation, text, buttons, helpContext});
}

MessageHandler setMessageHandler(MessageHandler handler) {
    // The old handler is moved out before the new one goes in, so a caller can keep it and put it
    // back later.
    MessageHandler previous = std::move(handlerStore());
    handlerStore() = std::move(handler);
    return previous;
}

}  // namespace melta::ui
