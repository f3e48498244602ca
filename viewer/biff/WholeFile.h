#pragma once
// Writing a file whole: the bytes go to a new file beside it, which replaces the old one only
// once every byte has been written, flushed and closed; on any failure the old file stays as
// it was and no part of the new one is left. A name that is a device or a pipe is written
// into directly (never replaced by a plain file), with every write checked to its close.

#include <QByteArray>
#include <QString>

namespace melta::biff {

bool WriteWholeFile(const QString& path, const QByteArray& bytes);

// "Не удается записать файл <path>."
QString CannotWriteFile(const QString& path);

}  // namespace melta::biff
