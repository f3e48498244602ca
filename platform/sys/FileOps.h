#pragma once
// Files the system copies and looks for. Names are real paths or the system's names;
// both go through resolvePath. Failures are results, never exceptions.

#include <QString>
#include <QStringList>

namespace melta::sys {

// Copies `source` over `target` (an existing target is replaced whole: the copy is made
// beside it and renamed over it). True on success; on failure the target is as it was.
bool copyFileOver(const QString& source, const QString& target);

// Appends to `found` the full paths of the files below `folder`, at any depth, whose name
// matches `mask` (FileMask.h). Folders whose name begins with "." are not entered, nor are
// links to folders. Within a folder its files come first, in name order, then its folders.
void findFilesRec(const QString& folder, const QString& mask, QStringList& found);

}  // namespace melta::sys
