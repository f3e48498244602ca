/*
 * Splits a command line with QProcess::splitCommand(), taking the first word as the program and
 * the rest as arguments.
 */
#include "platform/sys/CommandLine.h"

#include <QProcess>

namespace melta::sys {

ProgramCommand splitProgramCommand(const QString& line) {
    QStringList words = QProcess::splitCommand(line);
    ProgramCommand command;
    if (!words.isEmpty()) {
        command.program = words.takeFirst();
        command.arguments = words;
    }
    return command;
}

}  // namespace melta::sys
