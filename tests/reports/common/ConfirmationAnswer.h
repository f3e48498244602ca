#pragma once
// Answers the system's message boxes (ui::setMessageHandler) for as long as it lives: every
// question with the one button given, every other message with "ОК", both recorded by text.
// The handler before it is put back when it goes. Left to callers: windows that are not the
// system's message boxes (EntryRun.h).

#include "platform/ui/MessageBox.h"

#include <QStringList>

namespace melta::test {

class ConfirmationAnswer {
public:
    explicit ConfirmationAnswer(ui::Button answer);
    ~ConfirmationAnswer();
    ConfirmationAnswer(const ConfirmationAnswer&) = delete;
    ConfirmationAnswer& operator=(const ConfirmationAnswer&) = delete;

    const QStringList& questions() const { return questions_; }
    const QStringList& messages() const { return messages_; }

private:
    QStringList questions_;
    QStringList messages_;
    ui::MessageHandler previous_;
};

}  // namespace melta::test
