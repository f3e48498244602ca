#pragma once
// A failure of a report of the pay-statement program, with its Russian message. What a
// report procedure does not catch itself reaches the main block, which shows the message.

#include <QString>

#include <stdexcept>

namespace melta {

class StatementError : public std::runtime_error {
public:
    explicit StatementError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace melta
