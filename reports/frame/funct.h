#pragma once
// Small routines of the report program: string replacement, the code-page tables of its
// file writers, path and money conversions, and the document-kind and region lookups.
// Texts are QString; the byte tables work on bytes as the files hold them. The lookups open
// their one table in a data module of their own and leave the caller's untouched.

#include "platform/text/Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstdint>

namespace melta {

enum ReplaceFlag { kReplaceAll = 1, kIgnoreCase = 2 };
// Replaces Old by New in S (every occurrence with kReplaceAll, else the first; kIgnoreCase
// compares in upper case and keeps S's own characters); replaced text is not searched again.
QString StrReplaceFlags(const QString& s, const QString& oldText, const QString& newText,
                        int flags);

// Code page 1251 <-> 866 bytes: only the Cyrillic letters and Ё/ё change; 866 byte 0x00
// becomes a blank and 0xFF becomes 0xA9.
QByteArray WinToDos(const QByteArray& bytes);
QByteArray DosToWin(const QByteArray& bytes);
inline QByteArray StrToDos(const QByteArray& bytes) {
    return WinToDos(bytes);
}
inline QByteArray StrToWin(const QByteArray& bytes) {
    return DosToWin(bytes);
}

// The path with a backslash appended when it is not empty and does not end with one.
QString AddSlash(const QString& path);

// Whole roubles of a form: CurrToRub of platform/text/Money.h.

// No short names exist here: every path is its own short form.
bool IsShortPath(const QString& path);

// The pension fund's document-kind code of a document name: "21" for "ПАСПОРТ РОССИИ",
// else KOD of the first DOCUM.DBF row whose KOD_PENS is the name; empty when none or for an
// empty name. A table that cannot be read throws the engine's error: no code is made up.
QString KodDocByPens(const QString& name);

// The region number of a region name ("NAME SOCR" of the classifier's region rows); the
// home region of the settings without a search; 0 when none matches and for an empty name.
// A table that cannot be read throws the engine's error.
int KodRegionByName(const QString& name);

// The date in words: "\"5\" марта 2004 года" (day number in double quotes, the month in the
// genitive, the year and " года"); empty for no date.
QString DatePropis(const QDate& date);

// The version text of the electronic files: the number divided by 100 as a decimal text with
// "." and without trailing zeros (400 gives "4", 409 "4.09", 333 "3.33").
QString VersOtchText(int nomVers);
// sVersOtch := VersOtchText([Main] NomVers, defaultNomVers when missing).
void SetVersOtch(int defaultNomVers);

}  // namespace melta
