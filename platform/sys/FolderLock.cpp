/*
 * Holds an exclusive flock() on a folder through the descriptor in fd_; closing it gives the lock
 * up.
 */
#include "platform/sys/FolderLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace melta::sys {

bool FolderLock::tryLock(const QString& folder) {
    unlock();
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int result = 0;
    do {
        // LOCK_NB makes a folder locked elsewhere fail at once; only an interrupting signal
        // repeats the call.
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void FolderLock::unlock() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace melta::sys
