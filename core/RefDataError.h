#pragma once
// The error of the installation data: a structure or book source that cannot be read, a
// value that does not fit its field. The message is in Russian and names the source and
// line, so it can be shown as it stands.

#include <QString>

#include <stdexcept>

namespace melta {

class RefDataError : public std::runtime_error {
public:
    explicit RefDataError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace melta
