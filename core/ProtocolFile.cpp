/*
 * Keeps the process's single protocol file behind static functions that share one owning pointer,
 * which is null while nothing is open.
 */
#include "core/ProtocolFile.h"

#include "platform/text/CodePage.h"

#include <QFile>

#include <memory>

namespace melta {
namespace {

std::unique_ptr<QFile>& file() {
    static std::unique_ptr<QFile> f;
    return f;
}

}  // namespace

bool ProtocolFile::open(const QString& path) {
    // The old protocol is closed first, so a failed open leaves none open.
    close();
    auto f = std::make_unique<QFile>(path);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f->close();
        if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
    }
    file() = std::move(f);
    return true;
}

void ProtocolFile::close() {
    if (file()) {
        file()->close();
        file().reset();
    }
}

bool ProtocolFile::isOpen() {
    return file() != nullptr;
}

QString ProtocolFile::path() {
    return file() ? file()->fileName() : QString();
}

bool ProtocolFile::writeLine(const QString& line) {
    if (!file())
        return false;
    QByteArray bytes = text::toOem(line);
    bytes += "\r\n";
    const bool ok = file()->write(bytes) == bytes.size();
    // Flushing after each line hands it to the system at once instead of holding it in the buffer.
    file()->flush();
    return ok;
}

}  // namespace melta
