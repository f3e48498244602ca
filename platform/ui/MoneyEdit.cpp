#include "platform/ui/MoneyEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace melta::ui {

MoneyEdit::MoneyEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"(-?\d{0,13}([.,]\d{0,2})?)")), this));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(QLatin1Char(','))) {
            const int pos = cursorPosition();
            setText(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
            setCursorPosition(pos);
        }
    });
    setValue(Money());
}

Money MoneyEdit::value() const {
    return Money::parse(text()).value_or(Money());
}

void MoneyEdit::setValue(Money amount) {
    setText(amount.toString(2));
}

}  // namespace melta::ui
