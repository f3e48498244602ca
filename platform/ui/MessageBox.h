#pragma once
// Modal message boxes of the four kinds the system uses (information, warning, error,
// confirmation) with Russian buttons ("OK", "Да", "Нет", "Отмена", "Помощь") and the
// application title as caption. "Помощь" opens the help page of the box's context and keeps
// the box open. Callers own the texts; tests may replace the box by a handler that answers
// instead of the user and sees every message shown.

#include <QString>

#include <functional>

class QWidget;

namespace melta::ui {

enum class MessageKind { Information, Warning, Error, Confirmation };

// Button flags; a box's answer is one of them.
enum Button : int {
    NoButton = 0,
    Ok = 1,
    Yes = 2,
    No = 4,
    Cancel = 8,
    Help = 16,
};

struct Message {
    MessageKind kind = MessageKind::Information;
    QString text;
    int buttons = Ok;
    int helpContext = 0;  // 0: no help topic
};

// The caption of every box; empty means the application's name.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// Shows the box and returns the pressed button (Cancel or No when closed by the window
// frame, whichever the box has, else Ok).
Button showMessage(const Message& message, QWidget* parent = nullptr);

Button information(const QString& text, int buttons = Ok, int helpContext = 0);
Button warning(const QString& text, int buttons = Ok, int helpContext = 0);
Button error(const QString& text, int buttons = Ok, int helpContext = 0);
Button confirm(const QString& text, int buttons = Yes | No, int helpContext = 0);

// Replaces the boxes (nullptr restores them); returns the previous handler.
using MessageHandler = std::function<Button(const Message&)>;
MessageHandler setMessageHandler(MessageHandler handler);

}  // namespace melta::ui
