/*
 * Moves whole blocks between memory and a file at given offsets, looping until the last byte is
 * through, and turns system errors into XbaseError with the file's name. readExact and writeExact
 * ask the fault plan once per call before they touch the file; writeWholeFile builds on writeExact
 * and removes the file when a step after opening it fails. The plan is state shared by the whole
 * process, set by arm and cleared by disarm.
 */
#include "platform/xbase/FileIo.h"

#include "platform/xbase/XbaseError.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace melta::xbase::io {
namespace fault {
namespace {

struct Plan {
    bool armed = false;
    Kind kind = Kind::Write;
    int nth = 0;
    int error = 0;
    bool sticky = false;
    int seen[2] = {0, 0};
};
Plan plan;

}  // namespace

// Arming replaces the earlier plan and sets both counts back to zero, so nth counts from this
// call.
void arm(Kind kind, int nth, int error, bool sticky) {
    plan = Plan{true, kind, nth, error, sticky, {0, 0}};
}

void disarm() {
    plan = Plan{};
}

int seen(Kind kind) {
    return plan.seen[static_cast<int>(kind)];
}

int take(Kind kind) {
    if (!plan.armed) [[likely]] {
        return 0;
    }
    // Both kinds are counted while a plan is armed, but only calls of the planned kind can fail.
    // With nth 3, calls 1 and 2 pass and 3 fails; call 4 fails too when sticky.
    const int n = ++plan.seen[static_cast<int>(kind)];
    const bool hit = kind == plan.kind && (n == plan.nth || (plan.sticky && n > plan.nth));
    return hit ? plan.error : 0;
}

}  // namespace fault
namespace {

// The error the seam puts in place of this call, 0 for none.
int injected(fault::Kind kind) {
    return fault::take(kind);
}

[[noreturn]] void failRead(const QString& path, int error) {
    throw XbaseError(QStringLiteral("Ошибка чтения файла %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

}  // namespace

void readExact(int fd, char* buffer, std::int64_t size, std::int64_t offset, const QString& path) {
    if (const int error = injected(fault::Kind::Read)) {
        failRead(path, error);
    }
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(fd, buffer + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failRead(path, errno);
        }
        // pread returns 0 at the end of the file; without this test the loop would never end.
        if (n == 0) {
            throw XbaseError(QStringLiteral("Файл %1 поврежден: он короче, чем следует из его "
                                            "заголовка")
                                 .arg(path));
        }
        done += n;
    }
}

void failWrite(const QString& path, int error) {
    throw XbaseError(QStringLiteral("Ошибка записи в файл %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

void writeExact(int fd, const char* data, std::int64_t size, std::int64_t offset,
                const QString& path) {
    if (const int error = injected(fault::Kind::Write)) {
        failWrite(path, error);
    }
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pwrite(fd, data + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A zero result sets no errno, so EIO stands in for it and the loop cannot spin.
        if (n <= 0) {
            failWrite(path, n < 0 ? errno : EIO);
        }
        done += n;
    }
}

void writeWholeFile(const QString& path, const QByteArray& bytes, bool flush) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw XbaseError(QStringLiteral("Не удается создать файл %1: %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    try {
        writeExact(fd, bytes.constData(), bytes.size(), 0, path);
        if (flush && ::fdatasync(fd) != 0) {
            failWrite(path, errno);
        }
    } catch (...) {
        ::close(fd);
        ::unlink(native.constData());
        throw;
    }
    // close can still report a failed write; errno is saved because unlink may change it.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(native.constData());
        failWrite(path, error);
    }
}

// The descriptor is closed even when the sync fails, and the sync's errno wins over that of close.
bool syncAndClose(int fd) {
    const bool synced = ::fdatasync(fd) == 0;
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced) {
        errno = error;
    }
    return synced && closed;
}

void FileHandle::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

// The caller owns the descriptor returned.
int openOrThrow(const QString& path, bool writable, const QString& kind) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            throw XbaseError(QStringLiteral("Не найден %1 %2").arg(kind, path));
        }
        throw XbaseError(QStringLiteral("Не удается открыть %1 %2: %3")
                             .arg(kind, path, QString::fromLocal8Bit(std::strerror(error))));
    }
    return fd;
}

}  // namespace melta::xbase::io
