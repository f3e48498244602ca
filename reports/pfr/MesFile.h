#pragma once
// What the file-written dialog does with the file just written, apart from the window: the
// view copy tmp.txt (code page 1251, read-only) and the run of the pension fund's checking
// program. The checking program lies outside the system; [Main] sPathCheckPSN holds its
// command line (program first, then its own arguments), split without a shell.

#include <QString>
#include <QStringList>

#include <functional>

namespace melta {

// The default command line of the checking program: sPathProg + "CHECKPSN\checkpsn.exe".
QString DefaultCheckPSN();

// Writes the view copy of file (code page 866) to copy in code page 1251 with CR LF, then
// marks it read-only (clearing that mark first). False with the user's message in error when
// the file cannot be read or the copy cannot be written; the copy is then not to be shown.
bool MakeViewCopy(const QString& file, const QString& copy, QString* error);

// How the check was run.
struct CheckRun {
    QString program;  // the real path started
    QStringList arguments;
    QString folder;  // its current folder
};

// The check of FileNamePF: the message to show when it cannot run (empty when it ran), and
// run receives the program, its arguments and its folder to start and wait for.
QString CheckFilePF(const QString& fileName,
                    const std::function<bool(const CheckRun& run)>& runAndWait);

}  // namespace melta
