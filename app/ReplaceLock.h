#pragma once
// The locks of a task that rebuilds or replaces tables of the working folder (reconciliation,
// initialisation, restore): first the folder, so that no second such task runs beside it,
// then each table it replaces, so that no program has it open. Refused, the task changes
// nothing and tells the user the message, which names the program folder and the file.
// Everything is released when the object goes.

#include "platform/sys/FolderLock.h"
#include "platform/xbase/FileLock.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace melta {

class ReplaceLock {
public:
    // False (message set) when another task holds the program folder.
    bool lockFolder(const QString& programFolder);
    // Claims each existing file of the list; false (message set, nothing kept) at the first
    // one that some open holds.
    bool claimTables(const QStringList& paths);
    const QString& message() const { return message_; }

    // The message for a table that another program has open.
    static QString heldMessage(const QString& path, const QString& programFolder);

private:
    QString folder_;
    sys::FolderLock folderLock_;
    std::vector<std::unique_ptr<xbase::lock::ExclusiveClaim>> claims_;
    QString message_;
};

}  // namespace melta
