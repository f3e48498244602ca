/*
 * Cuts a text into pages and gives them back as decoded lines or printer bytes. The constructor
 * records only byte offsets. pageLines later rereads its stretch of bytes_ with the same readLine,
 * so both agree on where lines end, and pageText and rawPages build on pageLines.
 */
#include "core/forms/TxtPages.h"

#include "platform/text/CodePage.h"

#include <QFile>

namespace melta {
namespace {

constexpr char kFormFeed = '\f';

}  // namespace

TxtPages::TxtPages(QByteArray bytes) : bytes_(std::move(bytes)) {
    qint64 pos = 0;
    const qint64 size = bytes_.size();
    while (pageCount() < kTableSize - 1 && pos < size) {
        // 130 lines without a form feed give pages of 60, 60 and 10 lines. readLine moves pos by
        // at least one byte here, so the loops end.
        for (int lines = 0; lines < kLinesPerPage && pos < size; ++lines) {
            if (readLine(pos).contains(kFormFeed))
                break;
        }
        offsets_.append(pos);
    }
}

TxtPages TxtPages::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return TxtPages(file.readAll());
}

QByteArray TxtPages::readLine(qint64& pos) const {
    const qint64 size = bytes_.size();
    qint64 end = pos;
    while (end < size && bytes_[end] != '\r' && bytes_[end] != '\n')
        ++end;
    QByteArray line = bytes_.mid(pos, end - pos);
    // CR LF, a lone CR and a lone LF each end one line: from pos 0, "ab\r\ncd" gives "ab" and pos
    // 4.
    if (end < size && bytes_[end] == '\r')
        ++end;
    if (end < size && bytes_[end] == '\n')
        ++end;
    pos = end;
    return line;
}

qint64 TxtPages::pageStart(int page) const {
    if (page < 1 || page > pageCount())
        return bytes_.size();
    return offsets_[page - 1];
}

QStringList TxtPages::pageLines(int page) const {
    QStringList lines;
    if (page < 1 || page > pageCount())
        return lines;
    qint64 pos = offsets_[page - 1];
    const qint64 end = offsets_[page];
    while (pos < end) {
        QByteArray line = readLine(pos);
        const qsizetype ff = line.indexOf(kFormFeed);
        if (ff >= 0)
            line[ff] = ' ';
        lines << text::fromOem(line);
    }
    return lines;
}

QString TxtPages::pageText(int page) const {
    return pageLines(page).join(QStringLiteral("\r\n"));
}

QByteArray TxtPages::rawPages(int from, int to) const {
    QByteArray out;
    from = qMax(from, 1);
    to = qMin(to, pageCount());
    for (int p = from; p <= to; ++p) {
        for (const QString& line : pageLines(p)) {
            out += text::toOem(line);
            out += "\r\n";
        }
        out += kFormFeed;
    }
    return out;
}

}  // namespace melta
