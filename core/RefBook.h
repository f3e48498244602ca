#pragma once
// One reference book as a text source (core/data/books/<BOOK>.txt, built in as
// ":/refdata/books/<BOOK>.txt"): the rows of one table with the law or document each row
// comes from. It promises rows whose values fit the table's structure, converted to engine
// values; writing them into a table, and choosing the folder, are the callers'.
//
// Source lines:
// | line                       | meaning                                                 |
// |----------------------------|---------------------------------------------------------|
// | `fields A|B|...|source`    | the field names of the rows, the last column the source  |
// | `v1|v2|...|text`           | one row; the source text must not be empty              |
// | `# ...`, blank             | comments (the header cites the sources in full)         |
// Values: C as written; N a decimal number with "." ("" is 0); L "T" or "F"; D yyyy-MM-dd
// or "" for no date. A field of the table that the book leaves out stays empty.

#include "core/TableStructures.h"
#include "platform/xbase/Value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace melta {

class RefBook {
public:
    // Throws RefDataError naming sourceName and the line of the first fault, including a
    // value that does not fit its field in structure.
    static RefBook parse(const QString& text, const QString& sourceName,
                         const TableStructure& structure);
    // The built-in book of that name ("VID_DOX", "TESN_2004"), checked against the
    // structure of its table (the name without a "_<year>" suffix).
    static RefBook builtIn(const QString& bookName);
    // The names of the built-in books.
    static QStringList builtInNames();

    const QString& table() const { return table_; }  // "TESN.DBF"
    const QStringList& fields() const { return fields_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // The row's values in the order of fields().
    const QList<xbase::Value>& row(int index) const { return rows_[index]; }
    const QString& source(int index) const { return sources_[index]; }
    // The value of a named field of a row; an empty value of the field's type when the
    // book does not carry the field.
    xbase::Value value(int row, const QString& field) const;

private:
    QString table_;
    TableStructure structure_;
    QStringList fields_;
    QList<xbase::FieldInfo> infos_;
    QList<QList<xbase::Value>> rows_;
    QStringList sources_;
};

// The empty value of a field: blanks, zero, no date, false.
xbase::Value emptyValue(const xbase::FieldInfo& field);

}  // namespace melta
