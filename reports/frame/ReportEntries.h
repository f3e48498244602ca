#pragma once
// The entry procedures of the report keys, by their names ("ReportAvEsn", "RunDeclEsn", ...).
// The forms install their entries with SetReportEntry; an entry not installed tells the user
// plainly that its form is not built yet and does nothing else. The three entries of the
// frame itself are built in: RunDeclEsn and RunDeclPf (conditions, then ReportDeclEsn or
// ReportDeclPf) and ReportFss4Wrap (report data module with SPIS and FIRMA open around
// ReportFss4, freed and the library detached even when it fails).

#include "reports/frame/ReportProgramStart.h"

#include <functional>

namespace melta {

using EntryProc = std::function<void(int number)>;

void SetReportEntry(const QString& entryName, EntryProc proc);
// Runs the named entry (or says that its form is not built yet).
void RunEntryNamed(const QString& entryName, int number = 0);
// The dispatch's runner: the entry of the key.
void RunReportEntry(const ReportKeyInfo& key, int number);

// The message of a form that is not built yet.
QString NotBuiltMessage(const QString& entryName);

// The frame every report entry begins with: the title "Отчеты программы "Мелта"" of its
// message boxes, the help file Ml_otch.hlp and sPathHelpOtch.
void BeginReportEntry();

// An entry's frame: BeginReportEntry, the library's data modules made (the library tells the
// user when it cannot, and body does not run) and freed again however body ends; body's
// exception goes on to the caller.
void RunLibraryEntry(const std::function<void()>& body);

void RunDeclEsn();
void RunDeclPf();
void ReportFss4Wrap();

}  // namespace melta
