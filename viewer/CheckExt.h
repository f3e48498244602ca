#pragma once
// Whether the desktop has a program for a file type, named by its extension with the dot
// (".xls"). The extension gives the type through the shared MIME database; the desktop's
// answer for that type is asked of `xdg-mime query default`, run without a shell. An
// extension of no known type, a type without a program, or a desktop that cannot be asked all
// give false. Callers only enable or disable their "open afterwards" boxes with the answer.

#include <QString>

#include <functional>

namespace melta::viewer {

bool CheckExt(const QString& ext);

// The desktop's program for a MIME type ("" when none). Tests put their own answer here; an
// empty function brings back the desktop's.
using FileTypeQuery = std::function<QString(const QString& mimeType)>;
void setFileTypeQuery(FileTypeQuery query);

}  // namespace melta::viewer
