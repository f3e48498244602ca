/*
 * Places, tests and drops one-byte advisory locks through fcntl. ExclusiveClaim keeps its lock by
 * keeping its descriptor open, while UpdateGuard holds one between constructor and destructor on a
 * descriptor it does not own. Since the locks belong to the open file description, closing its
 * last descriptor releases them.
 */
#include "platform/xbase/FileLock.h"

#include "platform/xbase/XbaseError.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace melta::xbase::lock {
namespace {

struct flock region(short type, off_t at) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = at;
    l.l_len = 1;
    // l_pid must be 0 for the F_OFD commands, or fcntl fails with EINVAL.
    l.l_pid = 0;
    return l;
}

}  // namespace

bool tryLock(int fd, short type, off_t at) {
    struct flock l = region(type, at);
    while (::fcntl(fd, F_OFD_SETLK, &l) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

void waitLock(int fd, short type, off_t at, const QString& path) {
    struct flock l = region(type, at);
    while (::fcntl(fd, F_OFD_SETLKW, &l) != 0) {
        if (errno != EINTR) {
            throw XbaseError(QStringLiteral("Не удается заблокировать файл %1: %2")
                                 .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        }
    }
}

void unlock(int fd, off_t at) {
    struct flock l = region(F_UNLCK, at);
    ::fcntl(fd, F_OFD_SETLK, &l);
}

bool heldByOther(int fd) {
    // A lock test through fd reports only locks of other open file descriptions.
    struct flock l = region(F_WRLCK, kModeByte);
    // F_OFD_GETLK places nothing: it writes the conflicting lock into l, or F_UNLCK when the write
    // lock could be had. A failed test counts as not held.
    return ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

bool heldByOther(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = heldByOther(fd);
    ::close(fd);
    return held;
}

ExclusiveClaim::~ExclusiveClaim() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool ExclusiveClaim::claim(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT;
    }
    if (!tryLock(fd, F_WRLCK, kModeByte)) {
        ::close(fd);
        return false;
    }
    // The new lock is taken before the old descriptor is closed, so a refused claim leaves the
    // earlier one in force.
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
    return true;
}

UpdateGuard::UpdateGuard(int fd, short type, const QString& path) : fd_(fd) {
    if (fd_ >= 0) {
        waitLock(fd_, type, kUpdateByte, path);
    }
}

UpdateGuard::~UpdateGuard() {
    if (fd_ >= 0) {
        unlock(fd_, kUpdateByte);
    }
}

}  // namespace melta::xbase::lock
