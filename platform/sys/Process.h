#pragma once
// Running another program and waiting for it, as the system waits for its report programs:
// the program and its arguments are passed apart (no shell ever sees them), the child runs
// at the ordinary priority in the given current folder, and the caller blocks, looking at
// the child every 100 ms, until it ends. No window messages are handled meanwhile. What to
// tell the user when the start fails is the caller's business.

#include <QString>
#include <QStringList>

namespace melta::sys {

struct ProcessStatus {
    bool started = false;
    int exitCode = -1;     // the child's exit code when it ended normally
    bool crashed = false;  // ended by a signal
    QString error;         // why it could not be started (for a log or a detail line)
};

// `program`: a path (relative ones resolved against `currentFolder`, letter case ignored) or
// a bare name looked up first in `currentFolder`, then in PATH. An empty `currentFolder` is the
// program folder. True when the program was started; then it has ended on return.
bool runProgramWait(const QString& program, const QStringList& arguments,
                    const QString& currentFolder, ProcessStatus* status = nullptr);

// Opens a document in the desktop's program for its type (the program must have created its
// QGuiApplication). False when none could be started.
bool openDocument(const QString& path);

}  // namespace melta::sys
