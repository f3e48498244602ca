#pragma once
// The one error type of the table engine: a damaged file, a faulty expression, a lock that
// cannot be had. The message is in Russian, names the file or expression text, and is shown
// to the user as it stands.

#include <QString>

#include <stdexcept>

namespace melta::xbase {

class XbaseError : public std::runtime_error {
public:
    explicit XbaseError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace melta::xbase
