#pragma once
// What a data band walks: a cursor that goes to its first record, moves to the next and says
// when it is past the last, and gives the value of a field of the current record. The report
// holds data sets by reference and never owns them; a data set must outlive the preparation.

#include <QString>
#include <QVariant>

namespace melta::report {

class DataSet {
public:
    virtual ~DataSet() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The value of a field of the current record; an invalid QVariant when there is no such
    // field (the report then reports the name).
    virtual QVariant value(const QString& field) const = 0;
};

}  // namespace melta::report
