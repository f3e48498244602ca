#pragma once
// A value of the table engine: what a field holds and what an expression yields. Character
// values are QString (866 only on disk); numbers are double with the field's width and
// decimals kept for STR and keys; a Date may be null (the empty date); Logical is bool.

#include <QDate>
#include <QString>

namespace melta::xbase {

struct Value {
    enum class Type { Character, Numeric, Date, Logical };

    Type type = Type::Character;
    QString text;       // Character
    double number = 0;  // Numeric
    int width = 0;      // Numeric: digits with sign and point as in the field; 0 = unknown
                        // (STR then takes 10 digits and the decimals)
    int decimals = 0;   // Numeric
    QDate date;         // Date: null for the empty date
    bool logical = false;

    static Value character(QString s) {
        Value v;
        v.type = Type::Character;
        v.text = std::move(s);
        return v;
    }
    static Value numeric(double n, int width = 0, int decimals = 0) {
        Value v;
        v.type = Type::Numeric;
        v.number = n;
        v.width = width;
        v.decimals = decimals;
        return v;
    }
    static Value ofDate(QDate d) {
        Value v;
        v.type = Type::Date;
        v.date = d;
        return v;
    }
    static Value ofLogical(bool b) {
        Value v;
        v.type = Type::Logical;
        v.logical = b;
        return v;
    }
};

}  // namespace melta::xbase
