#pragma once
// Whole reads and writes at an offset, retried over interruptions and short transfers. A
// failure is an XbaseError naming the file; a read that finds the file too short is reported
// as a damaged file.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace melta::xbase::io {

void readExact(int fd, char* buffer, std::int64_t size, std::int64_t offset, const QString& path);
void writeExact(int fd, const char* data, std::int64_t size, std::int64_t offset,
                const QString& path);
[[noreturn]] void failWrite(const QString& path, int error);
// Creates or replaces path with bytes; with flush, they are on disk when it returns.
void writeWholeFile(const QString& path, const QByteArray& bytes, bool flush = false);

}  // namespace melta::xbase::io
