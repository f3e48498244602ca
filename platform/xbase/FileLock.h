#pragma once
// Open-file-description locks (F_OFD_SETLK) on bytes far past the end of a table, so two
// opens of one file in one process respect each other and closing one never drops the
// other's lock. The mode byte is held for the life of an open: shared opens read-lock it,
// an exclusive open write-locks it. The update byte is write-locked around every change and
// read-locked around reads of the indexes, so no reader sees half a change.

#include <QString>

#include <sys/types.h>

namespace melta::xbase::lock {

constexpr off_t kModeByte = 0x7FFFFFF0;
constexpr off_t kUpdateByte = 0x7FFFFFF1;

// type: F_RDLCK or F_WRLCK. False when another open holds a conflicting lock.
bool tryLock(int fd, short type, off_t at);
// Waits for the lock; throws XbaseError naming path when it cannot be had.
void waitLock(int fd, short type, off_t at, const QString& path);
void unlock(int fd, off_t at);
// True when any open of path holds its mode byte.
bool heldByOther(const QString& path);
// True when an open other than fd's holds the mode byte.
bool heldByOther(int fd);

// Holds a table's mode byte as an exclusive open does, without reading the file: refused
// while any open holds it, and while held no open can begin. For a task that replaces the
// file (the lock stays with the old file when another is renamed over it).
class ExclusiveClaim {
public:
    ExclusiveClaim() = default;
    ~ExclusiveClaim();
    ExclusiveClaim(const ExclusiveClaim&) = delete;
    ExclusiveClaim& operator=(const ExclusiveClaim&) = delete;

    // True when held, or when there is no such file; false when some open holds it.
    bool claim(const QString& path);

private:
    int fd_ = -1;
};

// Holds the update byte for a scope (nothing when fd < 0).
class UpdateGuard {
public:
    UpdateGuard(int fd, short type, const QString& path);
    ~UpdateGuard();
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
    int fd_;
};

}  // namespace melta::xbase::lock
