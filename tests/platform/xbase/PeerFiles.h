#pragma once
// The NTX files written by an independent engine, and what it read back from them.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace melta::xbase::testing {

struct WalkLine {
    std::uint32_t recNo = 0;
    bool deleted = false;
    QByteArray key;  // the key expression's value (numbers as STR())
};

struct Walk {
    QString keyExpression;
    QString forExpression;
    bool unique = false;
    bool descending = false;
    std::vector<WalkLine> lines;
};

struct SeekLine {
    QByteArray value;
    bool soft = false;
    bool found = false;
    std::uint32_t recNo = 0;  // 0 at the end of the file
};

QString peerDir();
QString peerFile(const QString& name);
Walk readWalk(const QString& name);
std::vector<SeekLine> readSeeks(const QString& name);

}  // namespace melta::xbase::testing
