#pragma once
// Process-wide state that depends on the installation and the reporting year: the program
// folder, the year and its work folder, the one settings object on MELTA.INI, the person
// filter of the current report, the report margin and the date of state. Plain globals: the
// program is single-threaded and every module reads them directly; the calculation library
// links its own copy and fills it from its host's folder.
//
// Nothing here opens a table or shows a window. OpenProgramSettings does the start steps
// that need no window (folder, settings, year, margin); the data module sets sPathWorkGod
// with SetPathWorkGod when it is created. Paths are the system's names: sPathProg is a real
// folder, sPathWorkGod a Windows-style name relative to it; resolve both with platform/sys.
//
// Numbers become text with "." and dates with the formats below, whatever the locale.

#include "platform/ini/IniFile.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>

namespace melta {

// Folder of the executable, always ending in "/"; base of every path of the system.
extern QString sPathProg;
// Reporting year as four digits: [Main] OtchGod + 1998.
extern QString sOtchGod;
// Year work folder relative to sPathProg: "work\YEAR<yyyy>\", or "work\" for 1998.
extern QString sPathWorkGod;
// The one settings object on sPathProg + MELTA.INI, for the life of the process.
extern std::unique_ptr<ini::IniFile> ProgIni;
// Person filter expression of the current report.
extern QString CurFilSpis;
// True when the last report-condition dialog was confirmed.
extern bool bYslovOk;
// Left margin of text reports in blanks ([Main] Otst).
extern std::int32_t iOtstup;
// Date of state printed on reports; the current moment at load.
extern QDateTime dDateSost;

// The short date format "dd.mm.yyyy" (QDate spelling).
inline constexpr const char* kShortDateFormat = "dd.MM.yyyy";
// "15.03.2004"; a null date gives the empty text.
QString ShortDateText(const QDate& date);
// The long date: day in two digits, the month's name in the genitive, the year, " г.":
// "05 марта 2004 г."; a null date gives the empty text.
QString LongDateText(const QDate& date);

// Steps of the program start: sPathProg := programFolder + "/"; ProgIni on its MELTA.INI
// (found in any letter case, created as "MELTA.INI"); sOtchGod := [Main] OtchGod (default 6)
// + 1998, the number written back at once; iOtstup := [Main] Otst (default 0). The folder
// also becomes platform/sys's program folder, so relative names resolve against sPathProg.
// A stored year
// outside 1998..9999 is taken as the default. False when the year could not be written back
// (the values are set all the same).
bool OpenProgramSettings(const QString& programFolder);
// "work\YEAR" + year + "\", or "work\" for the year 1998.
QString WorkGodFolder(const QString& otchGod);
// sPathWorkGod := WorkGodFolder(sOtchGod).
void SetPathWorkGod();
// The reporting year as a number (0 when sOtchGod is not set).
int OtchGodYear();
// Back to the values at load (the library's destroy, tests).
void ResetCommVar();

}  // namespace melta
