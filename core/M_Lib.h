#pragma once
// Small routines of the main program's library that need no window: the protocol file
// (create, fill through a writing routine, fault lines), the successor of a text key, and
// deleting files by mask below a folder.
//
// The protocol (LastOtch.txt and the other text outputs) is one file at a time: MakeTxtFile
// makes it the file of WriteLnOem (LibZE) while its writing routine runs. Lines are code page
// 866, each ended by CR LF; a line reporting a fault begins with ">>>".
//
// | bytes | meaning                                                          |
// |-------|------------------------------------------------------------------|
// | line  | the text in code page 866 ("?" for a character the page lacks)   |
// | 0D 0A | end of every line, the last one included                         |
// Deleting refuses an empty folder name, the root
// and any folder outside the program folder, so a wrong setting can never empty the disk.

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace melta {

// A protocol or text file that could not be created or written to its end.
class TextFileError : public std::runtime_error {
public:
    explicit TextFileError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Creates or empties the protocol file, runs the routine and closes the file, also when the
// routine throws (the exception passes on). Returns the routine's result. Throws
// TextFileError, naming the file, when it cannot be created or its lines did not all reach
// the disk (flushed and closed without an error).
bool MakeTxtFile(const std::function<bool()>& routine, const QString& fileName);

// Space(iOtstup) and the line to the protocol.
bool WriteLnOtst(const QString& line);

// Writes the line to the protocol; true only when the line is empty and flag is true, so a
// chain of calls stays false once a fault line was written. Throws TextFileError when the
// open protocol refuses the line; with no protocol open nothing is written.
bool ProtLine(const QString& line, bool flag);

// The key after key: padded to 8 characters, the rightmost character below code 126 raised
// by one and what follows it dropped (blanks to 8); eight characters of code 127 give a
// random number below 99999999 as text. A key of codes 126 and 127 only (not all 127) has no
// successor: the result is the key unchanged.
QString NextUnic(const QString& key);

// Deletes every file matching mask below folder (at any depth). Returns false, deleting
// nothing, when the folder is refused (error then says why, in Russian); a file that cannot
// be removed is left and counted in failed.
bool DelFilesMask(const QString& folder, const QString& mask, QString* error = nullptr,
                  int* failed = nullptr);

// True when the path, in upper case, equals its short form: there are no short names here.
bool IsShortPath(const QString& path);

// Appends the bytes of source to the end of target when both exist; false otherwise.
bool AddFileToFile(const QString& target, const QString& source);

// A drive root such as "A:\" names a folder of the program folder (created when first
// written), so it is always known; any other root is known when its folder exists.
bool IsDrive(const QString& root);

// The files matching mask (any letter case) on every mounted disk of the machine; progress
// gets the number of disks searched and their count after each one.
QStringList FindFileAllDrives(const QString& mask,
                              const std::function<void(int done, int total)>& progress = {});

}  // namespace melta
