#pragma once
// A script that drives a run of the viewer without a user, for the end-to-end tests: named by
// the environment variable MELTA_VIEWREP_SCRIPT, read only when that is set. Messages then go
// to standard error ("message: <text>") instead of boxes. Once the preview is on the screen the
// script's lines run in order:
//
// | line                    | does                                                         |
// |-------------------------|--------------------------------------------------------------|
// | edit <name> <value>     | clicks the first object of that name and types the value,    |
// |                         | then Enter, into the cell editor                             |
// | print                   | the print button (a PDF file when no printer is installed)   |
// | word                    | the Word button                                              |
// | screenshot <file>       | saves a picture of the preview window                        |
// | close                   | closes the preview                                           |

#include <QString>
#include <QStringList>

namespace melta::viewer {

class TForm1;

class ViewerScript {
public:
    // The script of the environment; an empty one when the variable is not set.
    static ViewerScript fromEnvironment();
    bool isActive() const { return active_; }

    // Sends messages to standard error.
    void install() const;
    void run(TForm1& form) const;

private:
    bool active_ = false;
    QStringList lines_;
};

}  // namespace melta::viewer
