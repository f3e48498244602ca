/*
 * Edits an amount as plain text that a validator limits while typing, and converts it to and from
 * Money in value() and setValue(). The calculator works on a double, so its result is rounded to
 * two decimals before it enters the field.
 */
#include "platform/ui/MoneyEdit.h"

#include "platform/ui/Calculator.h"

#include <QAction>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace melta::ui {

MoneyEdit::MoneyEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight);
    // The comma has to pass the validator, or the key would be refused before textEdited could
    // turn it into a point.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"(-?\d{0,13}([.,]\d{0,2})?)")), this));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(QLatin1Char(','))) {
            const int pos = cursorPosition();
            // setText() does not emit textEdited, so this does not call itself again. It does move
            // the cursor to the end, hence the saved position, which stays valid because one
            // character replaces one.
            setText(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
            setCursorPosition(pos);
        }
    });
    QAction* calc = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                              QLineEdit::TrailingPosition);
    calc->setToolTip(QStringLiteral("Калькулятор"));
    connect(calc, &QAction::triggered, this, &MoneyEdit::openCalculator);
    setValue(Money());
}

bool MoneyEdit::openCalculator() {
    double amount = value().toDouble();
    // A read-only field returns before the calculator is opened.
    if (isReadOnly() || !Calculator::ask(amount, this))
        return false;
    setValue(Money::fromDouble(amount).roundedTo(2));
    // setText() clears the modified flag and never emits editingFinished, so both are done by hand
    // to make the result look typed.
    setModified(true);
    emit editingFinished();
    return true;
}

void MoneyEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4) {
        openCalculator();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

Money MoneyEdit::value() const {
    // Text that cannot be parsed reads as a zero amount.
    return Money::parse(text()).value_or(Money());
}

void MoneyEdit::setValue(Money amount) {
    setText(amount.toString(2));
}

}  // namespace melta::ui
