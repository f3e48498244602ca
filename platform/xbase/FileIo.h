#pragma once
// Whole reads and writes at an offset, retried over interruptions and short transfers. A
// failure is an XbaseError naming the file; a read that finds the file too short is reported
// as a damaged file.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace melta::xbase::io {

// An open file descriptor, closed when the handle goes or is given another one.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { reset(); }

    void reset(int fd = -1);
    operator int() const { return fd_; }  // NOLINT: a handle reads as its descriptor

private:
    int fd_ = -1;
};

void readExact(int fd, char* buffer, std::int64_t size, std::int64_t offset, const QString& path);
void writeExact(int fd, const char* data, std::int64_t size, std::int64_t offset,
                const QString& path);
[[noreturn]] void failWrite(const QString& path, int error);
// Opens path for reading (and writing when writable); a missing or unopenable file is an
// XbaseError that calls it by kind ("файл", "индексный файл").
int openOrThrow(const QString& path, bool writable, const QString& kind);
// Creates or replaces path with bytes; with flush, they are on disk when it returns.
void writeWholeFile(const QString& path, const QByteArray& bytes, bool flush = false);

}  // namespace melta::xbase::io
