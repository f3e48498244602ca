#pragma once
// How a Value becomes the bytes of an NTX key, as Clipper stores them: text in code page 866
// blank padded or cut to the key length; a date as YYYYMMDD (blanks for no date); a logical
// as T or F; a number as its STR() text of the key's length and decimals with leading blanks
// turned to '0', and for a negative number every digit d written as the byte 92 - d (so
// negatives come first, the largest magnitude first). A number too wide for the key is
// written as nines (or its negative).

#include "platform/xbase/Expression.h"
#include "platform/xbase/Value.h"

#include <QByteArray>

namespace melta::xbase {

// The key length a value gives when an index is built.
int naturalKeyLength(const Value& value);
QByteArray keyBytes(const Value& value, int keyLength, int decimals);
// Seek and scope values: text is not padded, so that it matches as a prefix.
QByteArray seekBytes(const Value& value, int keyLength, int decimals);
QByteArray numericKey(double number, int length, int decimals);
// The key of a row: keyBytes of the expression's value, a text key made straight in code
// page 866 (Expression::evaluateOem).
QByteArray keyOfRow(const Expression& key, const RowSource& row, int keyLength, int decimals);

}  // namespace melta::xbase
