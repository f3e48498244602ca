#pragma once
// The prepared-report file (.frp): how a report program hands its pages to the viewer. Our own
// format; a load gives back exactly the pages that were saved. A damaged or foreign file is
// refused with a Russian message and never read past its end.
//
// All integers little-endian; a real is an IEEE-754 double; a string is a 4-byte byte count
// followed by that many bytes of UTF-8; bytes are a 4-byte count and the bytes.
//
// | offset | size | meaning                                                    |
// |--------|------|------------------------------------------------------------|
// | 0      | 4    | "MFRP"                                                     |
// | 4      | 2    | format version, 1                                          |
// | 6      | 2    | 0 (reserved)                                               |
// | 8      | 4    | number of pages N                                          |
// | 12     | 4    | CRC-32 (as zip) of all bytes from offset 16 to the end     |
// | 16     | ...  | N pages                                                    |
//
// Page:
// | size | meaning                                                          |
// |------|------------------------------------------------------------------|
// | 8+8  | width, height (report units)                                     |
// | 1    | orientation: 0 portrait, 1 landscape                             |
// | 4*8  | margins left, top, right, bottom                                 |
// | 1    | 1 when the page is visible                                       |
// | 4    | number of objects M, then M objects                              |
//
// Object:
// | size | meaning                                                          |
// |------|------------------------------------------------------------------|
// | 1    | kind: 1 memo, 2 line, 3 frame, 4 rectangle, 5 picture            |
// | str  | name                                                             |
// | 4*8  | x, y, width, height                                              |
// | 1    | frame sides: 1 left, 2 top, 4 right, 8 bottom                    |
// | 1    | frame style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 double        |
// | 8    | frame width                                                      |
// | 4    | frame colour (BGR)                                               |
// | 4    | fill colour (BGR, 0x1FFFFFFF none)                               |
// | str  | font family                                                      |
// | 8    | font size (points)                                               |
// | 1    | font style: 1 bold, 2 italic, 4 underline, 8 strike-out          |
// | 4    | font colour (BGR)                                                |
// | 1    | horizontal alignment: 0 left, 1 right, 2 centre, 3 justify       |
// | 1    | vertical alignment: 0 top, 1 centre, 2 bottom                    |
// | 1    | flags: 1 word wrap, 2 stretch, 4 visible, 8 literal              |
// | str  | display format                                                   |
// | str  | text, lines joined by LF                                         |
// | byt  | encoded picture (empty unless a picture)                         |

#include "platform/report/PreparedReport.h"

#include <QByteArray>
#include <QString>

namespace melta::report {

class FrpFile {
public:
    static constexpr quint16 kVersion = 1;

    static QByteArray toBytes(const PreparedReport& report);
    // False with *error set; *out is then empty.
    static bool fromBytes(const QByteArray& bytes, PreparedReport* out, QString* error);

    // The file is written to a temporary name and renamed over the target.
    static bool save(const PreparedReport& report, const QString& path, QString* error);
    static bool load(const QString& path, PreparedReport* out, QString* error);

    // The CRC-32 of the header (the zip polynomial).
    static quint32 checksum(const char* data, qsizetype size);
};

}  // namespace melta::report
