#pragma once
// The process-wide values of the report program: the flags that the builders set and the
// preview, the value dialog and the electronic-file dialog read, and the program's start.
// One report per process, so a flag set by a builder stays set until the process ends.
//
// StartReportProgram fills the shared globals of core/CommVar.h the report program's way:
// the year is [Main] OtchGod (default 5) + 1998 and is never written back. It opens no table.

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace melta {

extern QString sPathHelpOtch;  // the help file of the report programs, set by each entry
extern QString sVersOtch;      // version text written into electronic files ("3.05")
extern bool bOtchESN;          // an ESN form (advance payments or declaration) is built
extern bool bOtchAvPF;         // the PFR advance-payment form is built
extern bool bOtchDeclESN;      // the ESN declaration is built (with bOtchESN)
extern bool bOtchDeclPF;       // the PFR declaration is built
extern bool bOtchFSS;          // the FSS-4 report is shown
extern bool bOtchAnk;
extern bool bOtchAdv11;
extern bool bOtchSzv4;
extern bool bOtchSpisPF;
extern bool bOtchLgotSpis;
extern bool bOtchPrint;    // the report is being prepared for the printer
extern bool bOtchCancel;   // "Отмена" was pressed during a computation
extern bool bOtchRebuild;  // the preview was closed for a value edit
extern bool bPageRuk;      // the head's personal-data sheet is printed
extern bool bPageBuh;      // the chief accountant's sheet is printed
extern bool bPageInval;    // the disabled-persons sheets are printed
extern bool bFrView;       // [Main] bFrView as last read (starts true)
extern bool bBigReport;    // the saved prepared report is large (starts true)
extern std::int32_t iLastMesOtch;
extern QDateTime FileStampTime;  // the moment a tax-file writer stamped its file

// The title of every message box of a report run.
QString ReportProgramTitle();

// The start of the report program in programFolder: sPathProg, ProgIni, sOtchGod (default
// year 2003, nothing written), bYslovOk false, CurFilSpis empty, iOtstup 0, no date of
// state, the frame flags at their start values, the collation handed to the table engine.
void StartReportProgram(const QString& programFolder);

// Every frame flag back to its start value (a new run in tests).
void ResetFrameValues();

}  // namespace melta
