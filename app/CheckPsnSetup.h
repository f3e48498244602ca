#pragma once
// "Обновление проверочной программы ПФР": the pension fund's checking program CheckPSN taken
// from its distribution zip. The member NP1.EX_ is the fund's installer, a DOS program; it
// runs through the command line kept in [Main] sRunNP1 (the program and its arguments, split
// without a shell; the installer's path is added last) in CHECKPSN\TMP\ and leaves NP.EXE,
// which becomes CHECKPSN\CheckPSN.EXE. The old CheckPSN.EXE stays in place until the new one
// is there: any failure gives it back. The checking program's classifier copies (ETKLADR\,
// KLADR\) are refreshed from the program's classifier in every case.

#include <QString>

class QWidget;

namespace melta {

// The setting that holds the installer's command line.
inline constexpr const char* kRunNP1Key = "sRunNP1";

// Steps 2 to 8 for a chosen zip (a real path); false when the installation failed (told).
// A file whose extension is not ".ZIP" ends it silently.
bool SetCheckPSN(const QString& zipPath);

// The menu item: the question, the file dialog, SetCheckPSN.
void SetCheckPSNBild(QWidget* parent);

}  // namespace melta
