#pragma once
// The general helpers that work on tables: field display formats, copying a row's fields
// into another table by name (all of them, or a person card without its address and
// identity), and posting a pending edit. They act on the current rows the caller chose; the
// caller posts what they leave in edit mode.

#include "core/TableComponent.h"
#include "platform/xbase/Table.h"

namespace melta {

// Every numeric field with 2 decimals is shown and edited as "#0.00"; every date field gets
// the input mask "!90/90/0000;1;_" and is shown as "dd/mm/yyyy".
void SetFieldFormats(TableComponent& component);

// Puts target in edit mode (an insert stays an insert) and copies into its current row the
// value of each of its fields that source also has, by name. The target is left in edit mode.
// Between fields of different types a number or a date ("dd.mm.yyyy") becomes text and back,
// a flag becomes "T" or "F" and back ("Y", "N" and blank read too). A value that cannot be copied
// (a text that is no number for a numeric field, say) ends the copy: the target is posted with what
// was copied, and no error passes on.
void CopyRecFields(const xbase::Table& source, xbase::Table& target);

// Like CopyRecFields for person cards, choosing by the type of the source field: text fields
// but the address, the name, the personnel number and UNIC; every date field; numeric fields
// but FACE_PI and KOD_STATE; logical fields but AUTOVICH.
void CopySpisNoAdres(const xbase::Table& source, xbase::Table& target);

// Posts the table when it is in edit or insert state.
void PostIfEdit(xbase::Table& table);

}  // namespace melta
