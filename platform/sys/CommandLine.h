#pragma once
// A program's command line as a setting holds it ("C:\CHECKPSN\checkpsn.exe /a", or a wrapper
// script and its options): split into the program and its arguments without a shell. Blanks
// separate words; a word in double quotes keeps its blanks; three double quotes stand for one
// literal double quote. Backslashes are ordinary characters.

#include <QString>
#include <QStringList>

namespace melta::sys {

struct ProgramCommand {
    QString program;  // empty for an empty line
    QStringList arguments;
};

ProgramCommand splitProgramCommand(const QString& line);

}  // namespace melta::sys
