#pragma once
// The start of melta_44: the program folder is the folder of the executable; the settings,
// the collation, Russian message boxes and Qt translations, the help file and the date
// formats are set up, then the start dialog runs until it is closed.

class QApplication;

namespace melta {

// Returns the process exit code.
int RunProgram(QApplication& app);

}  // namespace melta
