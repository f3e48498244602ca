/*
 * Reads a saved workbook back into plain structures that a test can compare. readBook takes the
 * stream out of the compound file, collects the string table and the cell formats from the global
 * records, and then follows each bound sheet record to its sheet. The strings are decoded before
 * the sheets, because a text cell stores just an index into them. SstReader hides the cuts between
 * the string table's records, and readSheet turns the records of one sheet into cells, merges,
 * widths and heights. A file that cannot be opened or unpacked gives a book with error set and
 * nothing else filled in.
 */
#include "WorkbookReader.h"

#include "BiffRecords.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace biff_test {

namespace {

// The SST record and its CONTINUE records as one reader: characters go on after one option
// byte at the start of a continuation, runs go on without one.
class SstReader {
public:
    // The chunks are kept by reference, so they must outlive the reader.
    explicit SstReader(const std::vector<QByteArray>& chunks) : chunks_(chunks) {}

    bool atEnd() const { return chunk_ >= chunks_.size(); }
    // Joins bytes across chunk ends without looking for an option byte, which suits headers and
    // runs. At the end of the data it returns fewer than n bytes.
    QByteArray take(int n) {
        QByteArray out;
        while (out.size() < n && !atEnd()) {
            const QByteArray& c = chunks_[chunk_];
            const int k = qMin(n - int(out.size()), int(c.size()) - at_);
            out += c.mid(at_, k);
            at_ += k;
            if (at_ >= c.size()) {
                ++chunk_;
                at_ = 0;
            }
        }
        return out;
    }
    // The outer loop runs once for each chunk the text touches. A continuation can change the
    // character width, so its option byte replaces the value of wide.
    QString chars(int count, bool wide) {
        QString out;
        while (out.size() < count && !atEnd()) {
            if (at_ == 0 && continued_) {
                wide = (take(1).at(0) & 1) != 0;
            }
            continued_ = true;
            const std::size_t before = chunk_;
            // Stops when take() moves on to another chunk, so that the outer loop can read the
            // option byte there before more characters.
            while (out.size() < count && chunk_ == before && !atEnd()) {
                const QByteArray c = take(wide ? 2 : 1);
                out +=
                    wide ? QChar(qFromLittleEndian<quint16>(c.constData())) : QChar(uchar(c.at(0)));
            }
        }
        return out;
    }
    // A string whose header ends its record goes on in the next one after an option byte.
    void startString() { continued_ = at_ == 0; }

private:
    const std::vector<QByteArray>& chunks_;
    std::size_t chunk_ = 0;
    int at_ = 0;
    // True when the start of a chunk falls inside a string, so that an option byte is due before
    // its characters.
    bool continued_ = false;
};

// Returns the texts in file order, so the list position is the index that cells use. Fewer than
// eight bytes, as when there is no string table, give an empty list.
QStringList readStrings(const std::vector<QByteArray>& chunks) {
    QStringList out;
    SstReader in(chunks);
    const QByteArray counts = in.take(8);
    if (counts.size() < 8) {
        return out;
    }
    const std::uint32_t distinct = u32(counts, 4);
    for (std::uint32_t i = 0; i < distinct && !in.atEnd(); ++i) {
        const QByteArray head = in.take(3);
        const int count = u16(head, 0);
        const int options = uchar(head.at(2));
        int runs = 0;
        int ext = 0;
        // The run count and the extension size belong to the header and precede the characters, in
        // this order; the data they measure follows the text.
        if (options & 8) {
            runs = u16(in.take(2), 0);
        }
        if (options & 4) {
            ext = int(u32(in.take(4), 0));
        }
        in.startString();
        const QString text = in.chars(count, (options & 1) != 0);
        // Runs take four bytes each and are skipped with take(), since a record that begins inside
        // them has no option byte.
        in.take(4 * runs + ext);
        out.append(text);
    }
    return out;
}

double f64(const QByteArray& b, int at) {
    double v = 0;
    std::memcpy(&v, b.constData() + at, 8);
    return v;
}

ReadSheet readSheet(const std::vector<Record>& recs, const QStringList& strings,
                    const QString& name) {
    ReadSheet sheet;
    sheet.name = name;
    for (const Record& r : recs) {
        const QByteArray& d = r.data;
        // Blank, string and number records share their first six bytes: row, column and format.
        // The content, if there is one, starts at byte 6.
        if (r.number == 513 || r.number == 253 || r.number == 515) {
            ReadCell c;
            c.row = u16(d, 0);
            c.col = u16(d, 2);
            c.xf = u16(d, 4);
            c.record = r.number;
            if (r.number == 253) {
                // An index outside the table gives a visible marker instead of an empty text.
                c.text = strings.value(int(u32(d, 6)), QStringLiteral("<no string>"));
            } else if (r.number == 515) {
                c.number = f64(d, 6);
                c.text = QString::number(c.number, 'g', 15);
            }
            sheet.cells.append(c);
        } else if (r.number == 229) {
            for (int i = 0; i < u16(d, 0); ++i) {
                const int at = 2 + 8 * i;
                sheet.merges.append(
                    ReadMerge{u16(d, at), u16(d, at + 2), u16(d, at + 4), u16(d, at + 6)});
            }
        } else if (r.number == 125) {
            // One record can cover a range of columns, both ends included, and the range is spread
            // out so that a test can ask for a single column. Widths and heights stay in file
            // units.
            for (int c = u16(d, 0); c <= u16(d, 2); ++c) {
                sheet.widths.insert(c, u16(d, 4));
            }
        } else if (r.number == 520) {
            sheet.heights.insert(u16(d, 0), u16(d, 6));
        }
    }
    return sheet;
}

}  // namespace

// Returns every record at the position, so a cell written twice shows up as two entries.
QVector<ReadCell> ReadSheet::at(int row, int col) const {
    QVector<ReadCell> out;
    for (const ReadCell& c : cells) {
        if (c.row == row && c.col == col) {
            out.append(c);
        }
    }
    return out;
}

ReadBook readBook(const QString& path) {
    ReadBook book;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        book.error = QStringLiteral("no file");
        return book;
    }
    const CompoundStream compound = readCompound(file.readAll());
    if (!compound.error.isEmpty()) {
        book.error = compound.error;
        return book;
    }
    const std::vector<Record> globals = substream(compound.data, 0);
    std::vector<QByteArray> sst;
    for (std::size_t i = 0; i < globals.size(); ++i) {
        if (globals[i].number == 252) {
            sst.push_back(globals[i].data);
            // Only the CONTINUE records directly behind the string table belong to it; the first
            // other record ends the run.
            for (std::size_t k = i + 1; k < globals.size() && globals[k].number == 60; ++k) {
                sst.push_back(globals[k].data);
            }
        } else if (globals[i].number == 224) {
            ++book.xfCount;
            // Bit 4 of this word marks a style format, so the entry is true for a format that
            // cells can use.
            book.cellXf.append((u16(globals[i].data, 4) & 4) == 0);
        }
    }
    book.strings = readStrings(sst);
    for (const Record& bound : withNumber(globals, 133)) {
        const QByteArray& d = bound.data;
        // The name's length counts characters, and the flag after it tells whether each takes one
        // byte or two.
        const int count = uchar(d.at(6));
        const bool wide = (d.at(7) & 1) != 0;
        QString name;
        for (int i = 0; i < count; ++i) {
            name += wide ? QChar(u16(d, 8 + 2 * i)) : QChar(uchar(d.at(8 + i)));
        }
        book.sheets.append(readSheet(substream(compound.data, u32(d, 0)), book.strings, name));
    }
    return book;
}

}  // namespace biff_test
