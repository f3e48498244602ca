#pragma once
// General helpers: a conditional on values, code-page conversion of texts and text files,
// small text routines, taxpayer-number (INN) checks, the protocol line writer, the
// recursive file search, file copy and running another program while waiting for it.
//
// Failures are results: a routine that writes returns false when its write failed, and
// leaves telling the user to its caller, except RunProgWait, which shows the system's
// message through the error box set with SetErrorBox (the program installs a message box;
// without one the text goes to the log).

#include "platform/sys/Process.h"
#include "platform/text/Money.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace melta {

// A copy of a when the condition holds, else of b; both are evaluated by the caller.
template <class T>
T IIF(bool condition, const T& a, const T& b) {
    return condition ? a : b;
}

// Texts in the program are Unicode; the code pages exist only as bytes at the edges.
QByteArray AnsiToOemStr(const QString& text);
QString OemToAnsiStr(const QByteArray& bytes);

// Converts a text file line by line (dosToWin: 866 to 1251, else 1251 to 866) into `target`,
// each line ended by "\r\n". Source and target may be the same file: the result replaces the
// target only once it is complete. False, with the target untouched, when the source cannot
// be read or the target cannot be written.
bool ConvertTextFile(const QString& source, const QString& target, bool dosToWin);

QString ReplaceChar(const QString& text, QChar from, QChar to);
// "1234.50": two decimals, ".", no thousands separators.
QString CurrToStr2(Money amount);
// The longest prefix of decimal digits.
QString LeadDigits(const QString& text);
// Three parts of a text: it is cut at its first blank (or, with no blank, at its first
// comma) into part 1 and a rest; the rest is cut the same way into parts 2 and 3. A rest with
// no separator goes whole into the next part ("ИВАНОВ ИВАН" gives "ИВАНОВ", "ИВАН", ""; one
// word gives it as part 1). Blanks around the text and around each rest are dropped.
std::array<QString, 3> Split3(const QString& text);
// The path without one trailing separator ("\" or "/").
QString DelLastSlash(const QString& path);

// Check digits of taxpayer numbers: 10 digits (one check digit) or 12 (two).
bool IsINN10(const QString& inn);
bool IsINN12(const QString& inn);
// IsINN10 for a text of length 10, IsINN12 for 12, false otherwise.
bool IsINN(const QString& inn);

// The protocol file that WriteLnOem writes to, opened and closed by its owner; not owned.
void SetProtocolFile(QIODevice* file);
QIODevice* ProtocolFile();
// Writes the line in code page 866 and "\r\n" to the protocol file. False when no protocol
// file is open or the write failed.
bool WriteLnOem(const QString& line);
bool WriteLnOem(QIODevice& file, const QString& line);

// Appends to `found` the full names of the files below `folder` whose name matches `mask`
// in any letter case ("*", "?", "[set]"); folders beginning with "." are not entered.
void FindFilesRec(const QString& folder, const QString& mask, QStringList& found);
// Copies the file over an existing target; true on success.
bool CopyFileOver(const QString& source, const QString& target);

// Shows an error text to the user (the program sets a message box; null restores the log).
using ErrorBox = std::function<void(const QString& text)>;
void SetErrorBox(ErrorBox box);

// Starts `program` with `arguments` in `currentFolder` (see platform/sys runProgramWait) and
// waits for its end, looking every 100 ms. When it cannot start: the error box
// "Ошибка вызова DOS сеанса" and false. `status`, when given, receives the exit status.
bool RunProgWait(const QString& program, const QStringList& arguments, const QString& currentFolder,
                 sys::ProcessStatus* status = nullptr);

}  // namespace melta
