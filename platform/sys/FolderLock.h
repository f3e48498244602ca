#pragma once
// An exclusive lock on a folder, held by a task that rebuilds or replaces the tables in it so
// that no second such task runs there at the same time. It is a lock on the folder itself
// (flock), so nothing is written into the folder, and the system drops it when the holder
// ends, however it ends. Programs that only work in the tables never take it.

#include <QString>

namespace melta::sys {

class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { unlock(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another holder has the folder (or it cannot be opened).
    bool tryLock(const QString& folder);
    void unlock();
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace melta::sys
