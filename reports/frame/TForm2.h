#pragma once
// The value dialog of a highlighted cell, "Введите значение": one line to type the value,
// "ОК" (also Enter) and "Отмена". "[" and "]" are typed as blanks, so a value never reads as
// an expression. The dialog only returns the text; storing it is the caller's.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace melta {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Отмена"
    QPushButton* Button2 = nullptr;  // "ОК"

    void setValue(const QString& text);
    QString value() const;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace melta
