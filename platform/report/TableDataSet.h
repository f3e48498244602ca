#pragma once
// A data set over a cursor of the table engine: the band walks the cursor in its current
// order, scope and filter, from its first visible row to its end. Field values come as
// QVariant: character fields as text without trailing blanks, numbers as double, dates as
// QDate (the empty date as the empty text), logicals as bool. The data set moves the cursor
// it is given and neither opens nor closes it; the cursor must outlive the preparation.
// A table fault while walking ends the preparation with the table engine's message.

#include "platform/report/DataSet.h"

#include <functional>

namespace melta::xbase {
class Table;
}

namespace melta::report {

class TableDataSet : public DataSet {
public:
    explicit TableDataSet(xbase::Table& table) : table_(table) {}

    // Run after the cursor has moved to its first and to each next row, while it is not at
    // its end: where a report computes the figures of the row it is on.
    std::function<void()> onFirst;
    std::function<void()> onNext;

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;

private:
    xbase::Table& table_;
};

}  // namespace melta::report
