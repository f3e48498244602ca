#pragma once
// The description file for the tax service's input program: <folder><form code>.itf, a
// settings file in code page 1251 written fresh from a written exchange file. The folder is
// [Main] sPathSoftOut (the program folder's TMP/ when the setting is empty, stored back).
//
// | section       | key                  | value                                          |
// |---------------|----------------------|------------------------------------------------|
// | [Description] | VerProgr             | "МЕЛТА " + the program version text            |
// | [Description] | DateCalc, TimeCalc   | the texts the caller passes                    |
// | [Values]      | П + 12-digit code    | the value: a number with "," and at most three |
// |               |                      | decimals, trailing zeros dropped; else the text|
// | [Types]       | the same keys        | "6" for a number, "100" for a text             |
//
// A value is a number only when it reads back with every digit: identifiers (codes with
// leading zeros, budget codes of 20 digits, OKATO and КПП) stay texts. A code that stands
// on several lines keeps the value of its last line.
#include "reports/taxfiles/TaxFileContext.h"

namespace melta {

// exchangePath: the written exchange file (folder + name as the writer was given them).
// True when the description file was written.
bool WriteOgniItf(TaxFileContext& context, const QString& exchangePath, const QString& formCode,
                  const QString& dateText, const QString& timeText);

// The value as the input program reads a number ("1234,5" for "1234.50"); empty when the
// value is to stay a text.
QString OgniNumber(const QString& code, const QString& value);

}  // namespace melta
