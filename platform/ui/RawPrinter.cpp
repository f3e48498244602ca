/*
 * Prints by starting a command and feeding it the bytes on standard input, then judges the result
 * by its exit status. The command is process-wide state: setCommand() affects every later print()
 * until resetCommand(). print() blocks its caller while it waits for the process.
 */
#include "platform/ui/RawPrinter.h"

#include <QProcess>

namespace melta::ui {
namespace {

struct Command {
    QString program = QStringLiteral("lp");
    QStringList arguments{QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-t"),
                          QStringLiteral("Document")};
};

Command& command() {
    static Command c;
    return c;
}

}  // namespace

void RawPrinter::setCommand(const QString& program, const QStringList& arguments) {
    command().program = program;
    command().arguments = arguments;
}

void RawPrinter::resetCommand() {
    // A fresh Command brings back the member defaults, so these are written in one place only.
    command() = Command();
}

bool RawPrinter::print(const QByteArray& data, const QString& printerName, QString* error) {
    QStringList args = command().arguments;
    if (!printerName.isEmpty())
        args << QStringLiteral("-d") << printerName;
    QProcess process;
    process.start(command().program, args);
    // Fails when the program cannot be started, for example because it is not found; the number in
    // the message is then a QProcess error, not an exit code.
    if (!process.waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("Ошибка принтера ") + QString::number(int(process.error()));
        return false;
    }
    process.write(data);
    // The command reads until end of input, so the channel must be closed; Qt does so once the
    // queued data is written. The wait below also does the writing, with no event loop needed.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("Ошибка принтера ") + QString::number(process.exitCode());
        return false;
    }
    return true;
}

}  // namespace melta::ui
