/*
 * A masked line edit that keeps no date of its own: date() parses the text at each call, and
 * setDate() writes it.
 */
#include "platform/ui/DateEdit.h"

namespace melta::ui {

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99.99.9999;_"));
    connect(this, &QLineEdit::textEdited, this, [this] { emit dateEdited(date()); });
}

QDate DateEdit::parse(const QString& text) {
    const QString t = text.trimmed();
    // Unfilled mask places drop out of text(), so a partly typed date is too short and reads as
    // null.
    if (t.size() != 10)
        return {};
    return QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
}

QDate DateEdit::date() const {
    return parse(text());
}

void DateEdit::setDate(const QDate& date) {
    setText(date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString());
}

bool DateEdit::isBlank() const {
    // The mask's points remain in an untouched field, so isEmpty() would not detect a blank one.
    for (QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

bool DateEdit::isAcceptable() const {
    return isBlank() || date().isValid();
}

}  // namespace melta::ui
