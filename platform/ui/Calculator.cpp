/*
 * Wraps a CalculatorEngine in a modal window. Screen buttons and keyboard keys both end in
 * pressKey(), which feeds the engine and copies its text to the read-only display. ask() seeds the
 * engine with the caller's number, runs the dialog and writes the shown value back only after OK
 * without an error.
 */
#include "platform/ui/Calculator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta::ui {

Calculator::Calculator(QWidget* parent, double start) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Калькулятор"));
    engine_.setValue(start);
    auto* layout = new QVBoxLayout(this);
    display_ = new QLineEdit(engine_.display(), this);
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight);
    display_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(display_);
    auto* grid = new QGridLayout;
    // The string fills the grid row by row in four columns: index 5 is "8", which lands in row 1,
    // column 1.
    const QString keys = QStringLiteral("C←±/789*456-123+0.%=");
    for (int i = 0; i < keys.size(); ++i) {
        const QChar key = keys[i];
        auto* b = new QPushButton(QString(key), this);
        // A key button that took the focus would also take Space and arrow keys before the dialog
        // sees them.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, key] { pressKey(key); });
        grid->addWidget(b, i / 4, i % 4);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    // Auto-default would let a focused button take Enter as a click, while here Enter means "=".
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

void Calculator::pressKey(QChar key) {
    engine_.press(key);
    display_->setText(engine_.display());
}

void Calculator::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
            pressKey(QLatin1Char('='));
            return;
        case Qt::Key_Backspace:
            // The same character as the "←" button, so both reach the engine as one key.
            pressKey(QChar(0x2190));
            return;
        case Qt::Key_Escape:
            reject();
            return;
        case Qt::Key_Delete:
            pressKey(QLatin1Char('C'));
            return;
        default:
            break;
    }
    const QString t = event->text();
    // Keys with one character of text go to the engine even when it ignores them; arrows and other
    // keys without text go to QDialog.
    if (t.size() == 1) {
        pressKey(t[0]);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Calculator::ask(double& value, QWidget* parent) {
    Calculator calc(parent, value);
    // In the error state value() is 0, so OK then must not overwrite the caller's number. OK does
    // not press "=" either: after 2 + 3 it takes the shown 3.
    if (calc.exec() != QDialog::Accepted || calc.engine().hasError())
        return false;
    value = calc.value();
    return true;
}

}  // namespace melta::ui
