#pragma once
// The format checks that the data checks and the person card run on what the user typed:
// identity-document numbers against the mask of their kind, PFR insurance numbers, names,
// addresses, street types, plus small text helpers. Pure functions over texts; the table
// lookups they need (the mask of a document kind, a street type) are handed in, so the
// callers choose the tables. Positions count from 1; a result of 0 means "fits".

#include "platform/text/Money.h"

#include <QString>

#include <functional>
#include <optional>

namespace melta {

// The mask of a document kind: nullopt when the kind is not in the book.
using DocMaskLookup = std::function<std::optional<QString>(const QString& kindCode)>;
// True when a street-type short name is in the book (found by its index, a key beginning
// with the text).
using StreetTypeLookup = std::function<bool(const QString& shortName)>;

// Mask characters: blank, "-", "0"/"9" (a digit), "S" (any), "Б" (a capital А..Я), "R" (Roman
// numeral letters C I L V X up to the next hyphen of the number, at least one).
int VeriNomDocMask(const QString& mask, const QString& number);
int VeriNomDoc(const DocMaskLookup& masks, const QString& kindCode, const QString& number);

// "ddd-ddd-ddd dd" (the last separator a blank or a hyphen) with a valid check number.
int VeriNomPF(const QString& number);

bool IsFioChars(const QString& text);
bool IsAdresChars(const QString& text);
bool IsUpper(const QString& text);
bool IsTypeStreet(const QString& text, const StreetTypeLookup& types);
int CountComma(const QString& text);
// The text as Money when it is a number with "." as decimal separator, else 0.
Money StrToMoney(const QString& text);

}  // namespace melta
