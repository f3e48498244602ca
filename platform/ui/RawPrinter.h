#pragma once
// Raw output to a line printer: the bytes go unchanged (code page 866, form feeds and all) to
// the printer through CUPS, "lp -o raw", as a job named "Document". The command can be
// replaced (tests write the job to a file); the data always reaches it on standard input and
// the printer name as a separate argument, never through a shell.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace melta::ui {

class RawPrinter {
public:
    // Sends data to the named printer (empty: the default one). On failure returns false and
    // sets error to "Ошибка принтера " followed by the command's exit code or start error.
    static bool print(const QByteArray& data, const QString& printerName, QString* error);

    // The program and its first arguments; "-d" and the printer name follow when one is named.
    static void setCommand(const QString& program, const QStringList& arguments);
    static void resetCommand();
};

}  // namespace melta::ui
