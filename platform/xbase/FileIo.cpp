#include "platform/xbase/FileIo.h"

#include "platform/xbase/XbaseError.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace melta::xbase::io {

void readExact(int fd, char* buffer, std::int64_t size, std::int64_t offset, const QString& path) {
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(fd, buffer + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw XbaseError(QStringLiteral("Ошибка чтения файла %1: %2")
                                 .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        }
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
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pwrite(fd, data + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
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
        throw;
    }
    ::close(fd);
}

void FileHandle::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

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
