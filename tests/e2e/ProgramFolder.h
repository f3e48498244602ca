#pragma once
// A program folder of the sample working folder (demo/) with the built programs linked in
// beside it, as a user's folder holds them, and the runs of those programs as processes:
// Blank_04 with its arguments and an answer script (MELTA_BLANK04_SCRIPT, whose log the run
// returns), melta_44 through its self-test start. A stand-in viewer records its arguments
// and the prepared report it was given.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>

namespace melta::test {

struct ProgramRun {
    int exitCode = -1;                               // -1: crashed or killed after the time limit
    QStringList log;                                 // the answer script's log
    QString output;                                  // standard output
    QStringList lines(const QString& prefix) const;  // log lines that begin with prefix
};

class ProgramFolder {
public:
    ProgramFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

    void setIni(const QString& section, const QString& key, const QString& value);
    // The viewer stand-in: writes its arguments to viewer-args.txt and copies the report file
    // it was given to viewer.frp.
    void standInViewer();

    ProgramRun runBlank(const QStringList& arguments, const QString& script);
    // melta_44 started by itself, the item triggered on the first card.
    ProgramRun runMain(const QString& item, const QString& script);

private:
    ProgramRun run(const QString& program, const QStringList& arguments, const QString& script,
                   const QString& item);
    QTemporaryDir dir_;
};

// The text of a file, empty when it cannot be read.
QByteArray ReadFile(const QString& path);

// A written tax file against the kept one at keptPath, byte for byte once the moment of the
// file stamp (the last 14 digits of the first line) is put back to the kept one's; a differing
// output is left in the temporary folder as "e2e-<kept name>".
void ExpectKept(const QString& path, const QString& keptPath);

// An item of melta_44 and the one window line its run reports.
struct ItemWindow {
    const char* item;
    const char* window;
};

// melta_44 started with each item in turn on the sample: it ends well, opens just that window
// and comes back over every card.
void ExpectItemWindows(ProgramFolder& folder, std::initializer_list<ItemWindow> cases);

}  // namespace melta::test
