/*
 * Turns the text records kept beside the peer's index files into the Walk and SeekLine values the
 * tests compare with. Both readers get their text from lines(), which throws when a file cannot be
 * opened, so missing data does not pass for an empty record. Blank lines and lines starting with
 * '#' are skipped, except that readWalk() first takes the index's description from line one.
 */
#include "PeerFiles.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

namespace melta::xbase::testing {

QString peerDir() {
    return QStringLiteral(MELTA_SHARED_DIR "/ntx-peer");
}

QString peerFile(const QString& name) {
    return peerDir() + u'/' + name;
}

static QList<QByteArray> lines(const QString& name) {
    QFile file(peerFile(name));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + name.toStdString());
    }
    QList<QByteArray> result = file.readAll().split('\n');
    for (QByteArray& line : result) {
        line = line.trimmed();
    }
    return result;
}

Walk readWalk(const QString& name) {
    Walk walk;
    const QList<QByteArray> all = lines(name);
    QString head = QString::fromLatin1(all.front().mid(QByteArray("# key: ").size()));
    // The marks are cut from the end, so "descending" has to go before "unique" can be seen there,
    // and both before the condition is split off.
    if (head.endsWith(u"  descending")) {
        walk.descending = true;
        head.chop(12);
    }
    if (head.endsWith(u"  unique")) {
        walk.unique = true;
        head.chop(8);
    }
    const qsizetype forAt = head.indexOf(u"  for: ");
    if (forAt >= 0) {
        walk.forExpression = head.mid(forAt + 7);
        head = head.left(forAt);
    }
    walk.keyExpression = head;
    for (const QByteArray& line : all) {
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        const QList<QByteArray> parts = line.split('\t');
        WalkLine w;
        w.recNo = parts.at(0).toUInt();
        w.deleted = parts.at(1) == "*";
        // value() gives an empty key when the third column is missing, where at() would not allow
        // it.
        w.key = QByteArray::fromHex(parts.value(2));
        walk.lines.push_back(w);
    }
    return walk;
}

std::vector<SeekLine> readSeeks(const QString& name) {
    std::vector<SeekLine> result;
    for (const QByteArray& line : lines(name)) {
        if (line.startsWith('#') || line.isEmpty()) {
            continue;
        }
        const QList<QByteArray> parts = line.split('\t');
        SeekLine s;
        // Trimming has removed the leading tab of such a line, leaving three columns instead of
        // four, so the others are counted from the end.
        const int n = static_cast<int>(parts.size());
        // An empty value leaves the first column empty.
        s.value = n == 4 ? QByteArray::fromHex(parts[0]) : QByteArray();
        s.soft = parts[n - 3] == "soft";
        s.found = parts[n - 2] == "found";
        s.recNo = parts[n - 1].toUInt();
        result.push_back(s);
    }
    return result;
}

}  // namespace melta::xbase::testing
