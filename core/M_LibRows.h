#pragma once
// Checks and repairs of the current row of a table, and the book lookups the format checks
// take: the mask of a document kind from DOCS.DBF and a street type from TYPES.DBF, each found
// by the book's controlling index. A row is looked at as it is stored on disk (the edit
// buffer of an unposted edit is not), so a field the engine would read as 0 or an empty date
// is still told apart from one that holds garbage.

#include "core/M_LibCheck.h"

#include <QString>

namespace melta::xbase {
class Table;
}

namespace melta {

// SURNAME, NAME and PATRON, each padded with blanks to its field width, joined.
QString KeyFIO(const xbase::Table& table);
// True when every numeric and date field of the current row holds a number or date (or is
// blank) and a whole-number field named MES is not negative. A row that cannot be read is an
// XbaseError, not an invalid row.
bool IsTableValid(const xbase::Table& table);
// Each logical field whose stored byte is not exactly "T" or "F" (an empty one above all) gets
// the Boolean it reads as written back; the row is left in edit mode for the caller to post.
// Returns the number of fields written.
int FixLogFields(xbase::Table& table);

// Lookups over open books; the book must outlive the lookup.
DocMaskLookup DocMasksOf(xbase::Table& docs);         // seeks KOD, gives MASK
StreetTypeLookup StreetTypesOf(xbase::Table& types);  // seeks the short name

}  // namespace melta
