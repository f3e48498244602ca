#pragma once
// The pension fund's exchange files, format 04.00: the run state the writers share, the
// value forms of a line (quoted texts and dates, bare numbers), the four opening records,
// the work file tmp.txt (code page 1251, in the program folder) and the step that completes
// it and writes the final file (code page 866) into the target folder.
//
// The final file is written beside its target under a provisional name and renamed over it
// when complete, so a failed write leaves an earlier file of that name as it was.

#include "platform/text/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

namespace melta {

// Run state of the SZV-4 and ADV-11 runs (program-wide, as the report program keeps it).
extern int FormaPF;             // 41, 42, 43, or 0 for a list run (starts 41)
extern std::int64_t NomPachPF;  // pack number
extern int DateSostPF;          // date of composition, day 1 = 31 December 1899
extern int NomDokStartPF;       // first document number in the pack
extern int GodPF;               // report year
extern QString KatPF;           // category code of the insured
extern QString TerrPF;          // territory-conditions code
extern int TipFormPF;           // 0 ИСХД, 1 ПЕНС, else none
extern int VidKorrPF;           // 0 КОРР, 1 ОТМН, else none
extern int FilSpisStajPF;       // privileged filter: 0 with, 1 without, 2 all
extern int KolChelPF;           // persons accepted into the pack
extern Money SumStrPF;          // insurance part of the accepted persons
extern Money SumNakPF;          // funded part of the accepted persons
extern Money PackStrPF;         // the totals taken when the person list ends
extern Money PackNakPF;
extern bool bWriteFilePF;   // records are written and counted (first pass)
extern QString FileNamePF;  // folder and name of the file last written

// Every value above back to its start.
void ResetPfrRun();

// The organisation's row of FIRMA.DBF as the records use it.
struct PfFirma {
    QString regPf;
    QString inn;
    QString kodPrich;
    QString name;
};

// " - " -> "-", three blanks -> one, two blanks -> one, '"' -> "'", each in one pass.
QString StrForPF(const QString& text);
// A text field: between double quotes, an inner double quote written as an apostrophe.
QString PfText(const QString& text);
// A date field: "dd/mm/yyyy" quoted; an invalid date is an empty text field.
QString PfDate(const QDate& date);
// The date of a day number (day 1 = 31 December 1899); 0 and below are no date.
QDate PfDayDate(double dayNumber);
// An amount field: two decimals with "." (from the fixed point, never through a double).
QString PfAmount(Money amount);

// The file name of a pack: characters 9..14 of REG_PF, the first two characters of the pack
// number padded to five with "0", ".", characters 3..5 of it.
QString PfFileName(std::int64_t nomPach, const QString& regPf);

// The pack record's fields 1 to 14 from the run state, fields 8 to 12 the texts given.
QString PfPackLine(const std::array<QString, 5>& texts);
// The four opening records of an SZV-4 pack from the run state and sVersOtch; the ТИПД line
// ends with the comma after the kind (none for a form other than 41, 42, 43).
QStringList HeadPFLines(const PfFirma& firma);
// A line of tmp.txt as the final file holds it: the ТИПД line gets KolChelPF, the pack record
// fields 15 to 21.
QString CompletePfLine(const QString& line);

// The work file tmp.txt of the program folder.
QString PfTmpPath();
// Creates or empties tmp.txt and writes the opening records; false when it cannot.
bool WriteHeadPFToFile(const PfFirma& firma);
// Appends lines to tmp.txt; false when it cannot.
bool AppendPfLines(const QStringList& lines);

// [Main] sPathGNI (default "a:\") with a backslash at its end.
QString PfTargetFolder();

// What the writing step shows the user.
struct PfWriteUi {
    std::function<void(const QString& text)> message;
    std::function<void()> fileWritten;  // the file-written dialog, FileNamePF set
};

// Completes tmp.txt into folder + name: true when written; FileNamePF then holds its path.
// error receives the reason otherwise.
bool WritePfFile(const QString& folder, const QString& name, QString* error);
// The whole step: the file of NomPachPF and REG_PF in [Main] sPathGNI; "Файл ... не
// записан." when the write fails, else the file-written dialog.
void WriteFilePFToDisk(const PfFirma& firma, const PfWriteUi& ui);

}  // namespace melta
