#pragma once
// The program folder: the folder of the running executable, where the working folder and
// MELTA.INI lie. Tests (and a host that knows better) may set it; each binary (a program and
// the calculation library linked into it) keeps its own value.

#include <QString>

namespace melta::sys {

// Absolute path of the program folder, without a trailing separator.
QString programFolder();
// Makes `folder` the program folder from now on; an empty text returns to the executable's.
void setProgramFolder(const QString& folder);
// The suffix of an executable file name on this platform (empty on Linux): it stands where
// the system's names have ".exe".
QString executableSuffix();

}  // namespace melta::sys
