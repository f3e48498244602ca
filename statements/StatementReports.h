#pragma once
// The report procedures of the pay-statement program, one per key. Each follows one plan:
//  1. the card named on the command line: an empty argument leaves the cards where opening
//     put them, a number selects that record, any other text record 1; a number past the
//     end of SPIS.DBF tells the user so and ends the procedure;
//  2. the library put on the same card (SpisGoTo);
//  3. the library's conditions dialog; cancelled, the procedure ends without a word;
//  4. the conditions read back from MELTA.INI, [Main] sFilSpis set as the cards' filter;
//  5. the report data module with the key's template, the variables of the whole report;
//  6. the report prepared (the figures of each card computed as its band comes) and shown:
//     through ShowOtchFR, the payslips in the own preview.
// The cash orders and payslips catch every failure of steps 5 and 6 and say "Сбой в
// программе при построении отчета."; the other procedures throw StatementError (or the
// table engine's XbaseError) to the main block.

#include <QString>

namespace melta {

class TDModSpis;
class TDModVed;

// Step 1; false after the message when the record does not exist.
bool SelectCard(TDModSpis& spis, const QString& record);

// Step 4's filter: [Main] sFilSpis when it is one of the forms the condition dialogs write
// (an empty one is all cards); any other text throws StatementError with the message naming
// the key and its value, and no report is made. The filter set.
QString ApplyPersonFilter(TDModSpis& spis);

// The variables of the whole report that several reports share (DateStart, DateFin,
// DateSost, FioDir, FioBux, RecCount), from MELTA.INI and the current FIRMA.DBF row.
void SetSharedVariables(TDModVed& ved, TDModSpis& spis);

// flag 1: the settlement-payment statement (RPV), 0: the settlement statement (RV).
void OtchVedom(TDModSpis& spis, const QString& record, int flag);
void OtchPlatVed(TDModSpis& spis, const QString& record);
void OtchKassOrd(TDModSpis& spis, const QString& record);
void OtchSrZpl(TDModSpis& spis, const QString& record);
void OtchKvitok(TDModSpis& spis, const QString& record);
// The test key: the last month with income of the card, in a message after "1".
void OtchExper(TDModSpis& spis, const QString& record);

}  // namespace melta
