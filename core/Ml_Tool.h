#pragma once
// Person and month helpers: the keys that tie a person card to the year tables, the months
// of the reporting year in which a person worked, the pension age group, month names,
// rounding to whole numbers, appending to text files in code page 866, and zeroing the
// records exchanged with the report programs.
//
// Routines that read a person row take the row's values here (text fields with their
// widths in the table, dates, flags); binding them to a table cursor is the data module's.
// The reporting year is sOtchGod (CommVar) unless a year is given.

#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace melta {

// A text field of a row: its value and its width in the table.
struct FieldText {
    QString value;
    int width = 0;
};

inline constexpr int kUnicWidth = 8;

// SURNAME, NAME, PATRON and TAB_N, each padded on the right with blanks to its field width,
// joined: the key of the older year tables DOXOD and MES.
QString KeyFIOTab(const FieldText& surname, const FieldText& name, const FieldText& patron,
                  const FieldText& tabN);
// UNIC padded on the right with blanks to its field width: the key of the newer ones.
QString KeyUnic(const FieldText& unic);
QString KeyUnic(const QString& unic);

// First month of work in `year` from DATA_IN (a null date is 1 January): 1 when hired in an
// earlier year, 13 in a later one, else the month.
int MesDataIn(const QDate& dataIn, int year);
int MesDataIn(const QDate& dataIn);
// Last month of work in `year` from DATA_OUT (a null date is 31 December): 0 when gone in
// an earlier year, 12 in a later one, else the month.
int MesDataOut(const QDate& dataOut, int year);
int MesDataOut(const QDate& dataOut);

// 0 for men born before 1953 and women born before 1957; else 1 when born before 1967; else 2.
int PensAgeGroup(const QDate& datBorn, bool man);

// The month's name, genitive for form 2, nominative otherwise, lower case; empty for a month
// outside 1..12.
QString NameMes(int month, int form);
// The number's text padded on the left with "0" to 2 characters (a longer one is cut to its
// first two).
QString StrZero2(int value);

// The nearest whole number after adding 0.0000000001, so an exact half goes up: 2.5 gives 3,
// 2600006.5 gives 2600007. Values outside -2147483647 .. 2147483646 (not included) and NaN
// throw AmountRangeError.
std::int32_t RoundInt(long double value);
// The same for an amount: whole roubles, halves up.
std::int32_t RoundInt(Money value);

// The text without its trailing blanks (only the blank itself).
QString RTrimBlank(const QString& text);

// With `append` false: creates or empties the file and writes nothing. With `append` true:
// appends the text converted to code page 866, as it stands (callers end it with "\r\n"),
// creating the file when missing. True when everything was written. The name is resolved
// with platform/sys.
bool FileAddLnOem(const QString& text, const QString& fileName, bool append);

void InitRecOneMesESN(TRecOneMesESN& record);
void InitRecOneMesNDFL(TRecOneMesNDFL& record);
void InitArr12(TArr12& values);

}  // namespace melta
