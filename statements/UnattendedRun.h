#pragma once
// A run of the pay-statement program without a user, for the end-to-end tests: switched on
// by the environment variable MELTA_ML_ZOR04_UNATTENDED, which names a folder. Then
//  - every message box (the program's and the library's) is written to standard error as
//    "message: <text>" and answered with its first button ("Да" for a question);
//  - every other modal dialog (the conditions) is written as "dialog: <title>" and closed
//    with its "ОК" button;
//  - the own preview is written as "preview: <pages>" and its pages are saved as
//    preview.frp in that folder instead of being shown.
// Without the variable nothing changes.

namespace melta {

// Installs the run when the variable is set; true when it did.
bool InstallUnattendedRun();

}  // namespace melta
