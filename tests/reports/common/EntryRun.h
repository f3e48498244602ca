#pragma once
// Runs an entry of the report program the way its user would, for the end-to-end tests that
// host the calculation library (HostProcess.h). Every modal window the run shows is answered
// once, however often the poll finds it up:
// 1. the program's condition dialog gets the caller's settings, then "ОК";
// 2. a preview is handed to the caller to look at, then closed unless the caller answered it;
// 3. the electronic-file dialog is handed to the caller outside the poll (so that the
//    questions of a writer it starts are answered too); with no answer given it is declined;
// 4. any other window goes to the caller (the library's own dialogs among them);
// message boxes are recorded by text and closed with their first button.
// Left to callers: the program's start, the entry itself, and every check of what it made.

#include <QStringList>

#include <functional>

class QWidget;

namespace melta {
namespace frame {
class TFormSelectProg;
class TFormYslov;
}  // namespace frame
namespace report {
class PreviewWindow;
}  // namespace report
}  // namespace melta

namespace melta::test {

// True the first time it is asked about w, false ever after: the widget is marked answered.
bool FirstTime(QWidget* w);

// Answers the electronic-file dialog and closes it; true when a file was written.
using FileAnswer = std::function<bool(frame::TFormSelectProg*)>;

// Looks at a preview; true: the runner closes it, false: the answer did something else with
// it (a click on a cell, "Печать") and the preview closes or shows again on its own.
using PreviewAnswer = std::function<bool(report::PreviewWindow*)>;

struct EntryAnswers {
    std::function<void(frame::TFormYslov*)> conditions;  // sets fields before "ОК"
    PreviewAnswer preview;                               // none: closed unread
    FileAnswer file;                                     // none: declined
    std::function<void(QWidget*)> other;                 // any other modal window
};

struct EntryRun {
    int conditionDialogs = 0;
    int previews = 0;
    bool offered = false;  // the electronic-file dialog was shown
    bool written = false;  // its answer says a file was written
    QStringList messages;  // the message boxes shown, by text
};

EntryRun RunEntry(const std::function<void()>& entry, const EntryAnswers& answers);

// Closes the electronic-file dialog with "Отмена"; nothing is written.
FileAnswer DeclineFile();

}  // namespace melta::test
