#pragma once
// Rows for tests: append one with the given field values (over the new-row defaults), and
// read a field of every visible row in the current order.

#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace melta::test {

using FieldValues = QList<QPair<QString, xbase::Value>>;

inline xbase::Value text(const QString& s) {
    return xbase::Value::character(s);
}
inline xbase::Value number(double n) {
    return xbase::Value::numeric(n);
}
inline xbase::Value flag(bool b) {
    return xbase::Value::ofLogical(b);
}
inline xbase::Value date(int y, int m, int d) {
    return xbase::Value::ofDate(QDate(y, m, d));
}

inline void addRow(xbase::Table& t, const FieldValues& values) {
    t.append();
    for (const auto& [field, value] : values) {
        t.setValue(field, value);
    }
    t.post();
}

// The given field (blanks around cut) of every visible row, from the first in the current
// order.
inline QStringList column(xbase::Table& t, const QString& field) {
    QStringList values;
    for (t.first(); !t.eof(); t.skip()) {
        values.append(t.asString(field).trimmed());
    }
    return values;
}

}  // namespace melta::test
