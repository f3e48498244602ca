#pragma once
// The one place that turns the system's Windows-style names ("tabl\spr_dok.ntx",
// "work\YEAR2004\", "A:\") into real paths. Backslashes become slashes, and each part of the
// name is matched against what exists without regard to letter case, so a working folder
// carried over from Windows with names in any case is found. A part that does not exist yet
// keeps the spelling the caller gave (a new file gets that name), and so do all after it.
// A drive prefix ("A:") names the folder of that letter inside the program folder, where the
// floppy targets of the original live. A trailing separator is kept.
//
// Callers never join paths by hand: they build the system's name and resolve it here.

#include <QString>

namespace melta::sys {

// `name` relative to the program folder, or absolute ("/...").
QString resolvePath(const QString& name);
// `name` relative to `base` (itself resolved the same way when relative), or absolute.
QString resolvePath(const QString& base, const QString& name);
// The path `resolvePath` gives, when something exists there.
bool pathExists(const QString& name);

}  // namespace melta::sys
