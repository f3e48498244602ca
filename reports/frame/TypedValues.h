#pragma once
// The value tables of highlighted cells. A memo filled yellow or aqua is a cell the user may
// type into; what he types is kept under the memo's name in a table of the folder Work of the
// program folder, and applied to the template before each preparation:
//
// | table      | rows live        | cells                                      |
// |------------|------------------|--------------------------------------------|
// | AV_ESN.dbf | until changed    | yellow cells of the ESN forms              |
// | AV_PF.dbf  | until changed    | yellow cells of the PFR forms              |
// | AV_ALL.dbf | one run          | aqua cells of any form (emptied per run)   |
// | FSS4.DBF   | until changed    | yellow cells of the FSS-4 report           |
//
// Row fields: NAME (the object's name) and VALUE (the typed text), both code page 866 on
// disk. A row belongs to an object when CellKey of its NAME equals CellKey of the object's
// name. A table keeps one row per cell: a store replaces the cell's row (every such row of an
// old table holding several) and appends only for a new cell. Objects whose names begin with
// "MEMO" (any case) are never overridden. A value is always printed as literal text.
//
// Errors of the table engine are thrown as XbaseError; the report plan reports them.

#include <QString>

namespace melta::report {
class Template;
class Variables;
}  // namespace melta::report
namespace melta::xbase {
class Table;
}

namespace melta {

// The upper-cased name without trailing blanks, padded on the left with blanks to 20
// characters (a longer name is cut to its first 20).
QString CellKey(const QString& name);
// A template's unnamed memo ("Memo12"), never overridden.
bool IsMemoName(const QString& name);

enum class ValueTableKind { AvEsn, AvPf, AvAll, Fss4 };
// The real path of the table in Work of the program folder.
QString ValueTablePath(ValueTableKind kind);

// Applies each row of the open table, in table order, to the template's memo of the same
// key: its text becomes the value as one literal line and the variable of that name the
// value. A row without a matching memo (or naming a "MEMO" object) is skipped.
void ApplyTypedValues(xbase::Table& table, report::Template& tmpl, report::Variables& variables);
// The same from a table file, opened shared and closed again.
void ApplyTypedValues(const QString& tablePath, report::Template& tmpl,
                      report::Variables& variables);

// Stores the value for the cell: the cell's rows get it, or a row is appended.
void StoreTypedValue(const QString& tablePath, const QString& cellName, const QString& value);

// Empties Work\AV_ALL.dbf, the aqua values of one run (exclusive open, every row deleted,
// packed, closed).
void ClearTypedValues();

// The table that keeps the yellow values of the form the run shows (by the form flags), or
// the empty text when no form with kept cells is built.
QString KeptTablePath();

}  // namespace melta
