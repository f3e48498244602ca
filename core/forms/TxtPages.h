#pragma once
// The pages of a protocol or text report as the text viewer shows and prints them. The file
// is code page 866 with lines ended by CR LF. A page is at most 60 lines; a line holding a
// form feed ends its page. At most 1999 pages are kept (the page table has 2000 entries and
// entry 0 is the start of the file); the rest of a longer file is not shown.
//
// Page table: entry 0 is 0, entry p the byte offset at which page p + 1 begins.
//
// Shown and printed lines: the first form feed of a line becomes a blank, each line is
// decoded from 866. Raw output (for a line printer): the lines of each page in 866, each
// followed by CR LF, the page followed by one form feed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace melta {

class TxtPages {
public:
    static constexpr int kLinesPerPage = 60;
    static constexpr int kTableSize = 2000;

    TxtPages() = default;
    explicit TxtPages(QByteArray bytes);
    // An empty set of pages when the file is missing or unreadable.
    static TxtPages fromFile(const QString& path);

    int pageCount() const { return static_cast<int>(offsets_.size()) - 1; }
    qint64 pageStart(int page) const;  // byte offset, page from 1
    QStringList pageLines(int page) const;
    QString pageText(int page) const;  // lines joined by CR LF
    // Pages from..to (clamped to 1..count) for a line printer.
    QByteArray rawPages(int from, int to) const;

private:
    // Reads one line from pos; returns its bytes without the line end, moves pos past it.
    QByteArray readLine(qint64& pos) const;
    QByteArray bytes_;
    QList<qint64> offsets_{0};
};

}  // namespace melta
