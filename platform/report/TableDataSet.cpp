/*
 * Lets bands read a table cursor: moves, end checks and field reads go to the table, and table
 * faults come out as ExpressionError, which Report::prepare turns into its message. The handlers
 * run after a move, when the cursor already stands on the new row.
 */
#include "platform/report/TableDataSet.h"

#include "platform/report/Expression.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

namespace melta::report {

namespace {

template <typename F>
auto guarded(F&& f) {
    try {
        return f();
    } catch (const xbase::XbaseError& e) {
        throw ExpressionError{e.message()};
    }
}

}  // namespace

void TableDataSet::first() {
    guarded([&] { table_.first(); });
    // An empty table is at its end at once, so onFirst does not run.
    if (onFirst && !eof()) {
        onFirst();
    }
}

void TableDataSet::next() {
    guarded([&] { table_.skip(1); });
    if (onNext && !eof()) {
        onNext();
    }
}

bool TableDataSet::eof() const {
    return guarded([&] { return table_.eof(); });
}

QVariant TableDataSet::value(const QString& field) const {
    return guarded([&]() -> QVariant {
        const std::optional<int> index = table_.fieldIndex(field);
        if (!index) {
            // An unknown field gives an invalid QVariant, not a fault.
            return QVariant();
        }
        const xbase::Value v = table_.value(*index);
        switch (v.type) {
            case xbase::Value::Type::Character: {
                QString text = v.text;
                // Strips blanks at the end only: "  12  " becomes "  12".
                while (text.endsWith(QLatin1Char(' '))) {
                    text.chop(1);
                }
                return text;
            }
            case xbase::Value::Type::Numeric:
                return v.number;
            case xbase::Value::Type::Date:
                return v.date.isNull() ? QVariant(QString()) : QVariant(v.date);
            case xbase::Value::Type::Logical:
                return v.logical;
        }
        return QVariant();
    });
}

}  // namespace melta::report
