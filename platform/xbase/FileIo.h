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
// Creates or replaces path with bytes; with flush, they are on disk when it returns. A failed
// write leaves no file behind.
void writeWholeFile(const QString& path, const QByteArray& bytes, bool flush = false);
// fdatasync, then close; false (errno set) when either fails.
bool syncAndClose(int fd);

// The fault seam of the tests: after arm(), the nth read or write (each call of readExact or
// writeExact counts) fails with the given errno instead of touching the file; when sticky
// (a full disk), so does every later one of that kind until disarm(). Unarmed it costs one
// test per call.
namespace fault {
enum class Kind { Read, Write };
void arm(Kind kind, int nth, int error, bool sticky = false);
void disarm();
// Calls of each kind seen since the last arm() or disarm().
int seen(Kind kind);
// For writers outside this layer: counts one call of the kind; the errno to fail it with, or 0.
int take(Kind kind);
}  // namespace fault

}  // namespace melta::xbase::io
