#pragma once
// The one protocol file of the process (LastOtch.txt and the other text outputs): lines in
// code page 866, each ended by CR LF; a line reporting a fault begins with ">>>". Only one
// protocol is open at a time; opening another closes the first. Writing with no protocol
// open does nothing. Whether a line is a fault is the caller's choice of text.
//
// | bytes     | meaning                                         |
// |-----------|-------------------------------------------------|
// | line      | the text in code page 866 ("?" for a character  |
// |           | the page lacks)                                 |
// | 0D 0A     | end of every line, the last one included        |

#include <QString>

namespace melta {

class ProtocolFile {
public:
    // Creates or empties the file; on failure tries once more. False when it cannot.
    static bool open(const QString& path);
    static void close();
    static bool isOpen();
    static QString path();
    // Writes the line and its end; an error of the write is cleared and otherwise ignored
    // (the protocol never stops the work that writes it). False when the line was not written.
    static bool writeLine(const QString& line);
};

}  // namespace melta
