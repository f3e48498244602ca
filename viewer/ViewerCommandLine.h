#pragma once
// The viewer's command line, by position: the prepared-report file, then the folder and file
// name of table Y (values of yellow cells) and of table B (values of aqua cells). Folders are
// the system's names relative to the program folder ("Work\"). A missing argument is empty;
// arguments after the fifth are ignored. Whether the files exist is the caller's affair.

#include <QString>
#include <QStringList>

namespace melta::viewer {

struct ViewerCommandLine {
    QString fileName;
    QString yFolder;
    QString yTable;
    QString bFolder;
    QString bTable;

    // The arguments without the program's own name.
    static ViewerCommandLine fromArguments(const QStringList& arguments);

    // The report file: a relative name is taken from the current folder.
    QString reportPath() const;
};

}  // namespace melta::viewer
