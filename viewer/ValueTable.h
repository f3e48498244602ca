#pragma once
// A value table of the viewer: a dBASE table with the character fields NAME (a cell object's
// name) and VALUE (the text typed into the cell), where the calling report program finds the
// values on its next build. The row of a cell is the one whose NAME, upper-cased without
// trailing blanks and padded on the left to 20 characters, equals the cell name treated the
// same way (ValueKey). The name is compared as a value: it never becomes part of an engine
// expression, so a name holding quotes or operators selects only its own row.
//
// A table keeps one row per cell: a write replaces the value of the cell's row (of every such
// row, in an old table that holds several) and appends a row only for a new cell. The table is
// opened shared for each single write and closed after it.

#include <QString>

namespace melta::viewer {

// The key of a cell name: upper-cased, without trailing blanks, padded on the left with blanks
// to 20 characters (a longer name is cut to its first 20).
QString ValueKey(const QString& name);

class ValueTable {
public:
    ValueTable() = default;
    // folder: the system's name relative to the program folder ("Work\"); table: a file name.
    ValueTable(QString folder, QString table);

    bool isBound() const { return !table_.isEmpty(); }
    // The real path of the table file; empty when no table is bound.
    QString path() const;

private:
    QString folder_;
    QString table_;
};

// Stores value for the cell name: true when written; false with the engine's or the viewer's
// message in *detail (the caller shows "Ошибка записи в таблицу.").
bool WriteBackValue(const ValueTable& table, const QString& name, const QString& value,
                    QString* detail = nullptr);

}  // namespace melta::viewer
