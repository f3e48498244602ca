#pragma once
// A compound document (structured storage, version 3, 512-byte sectors) holding one stream
// under the root storage: the container of an Excel 97 workbook. A stream shorter than 4096
// bytes goes into the mini stream of 64-byte sectors, as readers expect. The file is written
// whole and replaces an existing one only when it has been written completely.

#include <QByteArray>
#include <QString>

namespace melta::biff {

class CompoundFile {
public:
    // The bytes of a compound file with the one stream.
    static QByteArray Build(const QString& streamName, const QByteArray& stream);
    // False with a Russian message in *error when the file cannot be written.
    static bool Write(const QString& path, const QString& streamName, const QByteArray& stream,
                      QString* error);
};

}  // namespace melta::biff
