#pragma once
// A script that answers the windows of one run of the report program without a user, for the
// end-to-end tests that start the built program: named by the environment variable
// MELTA_BLANK04_SCRIPT and read only when that is set. What the run shows is then written,
// one line each, to standard error and to the file named by the script's path plus ".log":
// "message: <text>", "window: <title>", "preview: <pages> <file>", "file dialog: <folder
// and name>", "open dialog: <filters>", "written: <message>". Every window is answered once, as it
// comes up:
//
// | line                     | answers                                                     |
// |--------------------------|-------------------------------------------------------------|
// | persons <item> [<text>]  | condition dialogs: the person choice 0 marked, 1 department,|
// |                          | 2 one person (the first whose row begins with text), 3 all  |
// | months <first> <last>    | condition dialogs: the months of the period (the pay slips: |
// |                          | the last)                                                   |
// | sort 0 / 1               | the frame's condition dialog: by name or by the income      |
// | staj / forma / tip / vid | the pension fund's conditions: the item of that group       |
// | pack <n>                 | the pension fund's conditions: the pack number              |
// | date <dd.mm.yyyy>        | the frame's and the pension fund's conditions: the date     |
// | payer <item>             | the FSS-4 condition dialog: the organisation item           |
// | preview <file>           | every preview: the prepared report saved to the file        |
// |                          | (relative to the program folder), then the preview closed   |
// | file write / decline     | the electronic-file dialog: "ОК" or "Отмена" (the default)  |
// | answer yes / no          | the questions of message boxes (the default yes)            |
// | open <file>              | an open-file dialog: the file (relative to the program      |
// |                          | folder) chosen; without the line the dialog is cancelled    |
//
// Condition dialogs are then confirmed with "ОК", file-written messages closed with "Выход";
// any other modal window is logged and closed, so a run never waits for a user.

#include <QString>
#include <QStringList>

class QApplication;

namespace melta {

class AnswerScript {
public:
    // The script of the environment; an inactive one when the variable is not set.
    static AnswerScript fromEnvironment();
    bool isActive() const { return active_; }

    // Answers the application's windows and message boxes from now on; the script must live
    // as long as the application.
    void install(QApplication& app) const;

    // The value of the first line that begins with the word, without it; empty when none.
    QString value(const QString& word) const;

    // Appends a line to the log (standard error and the log file).
    void log(const QString& line) const;

private:
    bool active_ = false;
    QString path_;
    QStringList lines_;
};

}  // namespace melta
