/*
 * Rewrites what the user types in upper case; setText does not emit textEdited, so the handler
 * does not call itself again.
 */
#include "platform/ui/UpperLineEdit.h"

namespace melta::ui {

UpperLineEdit::UpperLineEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString upper = t.toUpper();
        if (upper == t)
            return;
        const int pos = cursorPosition();
        setText(upper);
        setModified(true);  // setText clears the flag
        setCursorPosition(pos);
    });
}

}  // namespace melta::ui
