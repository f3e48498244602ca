#pragma once
// A date field with the mask "dd.mm.yyyy" (four-digit years). It may be empty: an empty
// date is a null QDate, as an empty date field of a table. A text that is not a date
// reads as a null date and isAcceptable() says so; the caller decides what to tell the user.

#include <QDate>
#include <QLineEdit>

namespace melta::ui {

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    QDate date() const;  // null when empty or not a date
    void setDate(const QDate& date);
    bool isBlank() const;       // no digit typed
    bool isAcceptable() const;  // blank or a real date

    static QDate parse(const QString& text);  // "dd.mm.yyyy"; null otherwise

signals:
    void dateEdited(const QDate& date);
};

}  // namespace melta::ui
