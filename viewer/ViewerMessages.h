#pragma once
// The viewer's message boxes: an error box and an information box, each with one "ОК" button,
// under the program's title. A program run by a script (tests) may send every message to a
// sink instead, so that no box waits for a user.

#include <QString>

#include <functional>

class QWidget;

namespace melta::viewer {

using MessageSink = std::function<void(const QString& text)>;

// Replaces the boxes by the sink; an empty sink brings the boxes back.
void setMessageSink(MessageSink sink);

void errorBox(QWidget* parent, const QString& text);
void informationBox(QWidget* parent, const QString& text);

}  // namespace melta::viewer
