/*
 * Lets the user type one value and cleans it while it is typed. The caller fills the line with
 * setValue, runs the dialog and reads value(). After a cancel value() still returns the typed
 * text, so the dialog's result must be checked first.
 */
#include "reports/frame/TForm2.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Введите значение"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Edit1 = new QLineEdit(this);
    Button1 = new QPushButton(QStringLiteral("Отмена"), this);
    Button2 = new QPushButton(QStringLiteral("ОК"), this);
    Button2->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::returnPressed, this, &QDialog::accept);
    // Brackets would make the text an expression of the report engine.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.contains(QLatin1Char('[')) || text.contains(QLatin1Char(']'))) {
            // setText moves the cursor to the end, so its place is kept. Each bracket becomes one
            // blank and the length stays the same: "12[" turns into "12 " with the cursor still at
            // 3. textEdited is not sent for setText, so this handler does not call itself; for the
            // same reason text given to setValue is not cleaned.
            const int cursor = Edit1->cursorPosition();
            QString clean = text;
            clean.replace(QLatin1Char('['), QLatin1Char(' '))
                .replace(QLatin1Char(']'), QLatin1Char(' '));
            Edit1->setText(clean);
            Edit1->setCursorPosition(cursor);
        }
    });
    resize(320, sizeHint().height());
}

void TForm2::setValue(const QString& text) {
    Edit1->setText(text);
}

QString TForm2::value() const {
    return Edit1->text();
}

// Done at each show, so a dialog used again also starts in the line.
void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit1->setFocus();
}

}  // namespace melta
