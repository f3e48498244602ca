/*
 * Starts a child process and blocks until it ends, or hands a document to the desktop.
 * runProgramWait resolves the working folder first, because locateProgram searches that folder
 * before leaving a bare name to PATH. The outcome is gathered in a local ProcessStatus and copied
 * out once at the end, after a failed start too.
 */
#include "platform/sys/Process.h"

#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

namespace melta::sys {
namespace {

constexpr int kPollMs = 100;

QString locateProgram(const QString& program, const QString& folder) {
    // A name with either separator is a path and never falls back to PATH, even when no file is
    // there.
    const bool bare = !program.contains(QLatin1Char('/')) && !program.contains(QLatin1Char('\\'));
    const QString local = resolvePath(folder, program);
    if (!bare || QFileInfo(local).isFile()) {
        return local;
    }
    return program;  // QProcess looks it up in PATH
}

}  // namespace

bool runProgramWait(const QString& program, const QStringList& arguments,
                    const QString& currentFolder, ProcessStatus* status) {
    ProcessStatus result;
    const QString folder =
        currentFolder.isEmpty() ? programFolder() : resolvePath(QString(), currentFolder);
    QProcess child;
    child.setProgram(locateProgram(program, folder));
    child.setArguments(arguments);
    child.setWorkingDirectory(folder);
    // The child writes straight to this program's own output streams, so nothing has to be
    // collected here.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    child.start();
    if (!child.waitForStarted()) {
        result.error = child.errorString();
    } else {
        result.started = true;
        while (!child.waitForFinished(kPollMs)) {
            // waitForFinished returns false on a timeout and also when the child is no longer
            // running; without this check the second case would loop forever.
            if (child.state() == QProcess::NotRunning) {
                break;
            }
        }
        result.crashed = child.exitStatus() == QProcess::CrashExit;
        result.exitCode = result.crashed ? -1 : child.exitCode();
    }
    if (status != nullptr) {
        *status = result;
    }
    return result.started;
}

bool openDocument(const QString& path) {
    if (QGuiApplication::instance() == nullptr) {
        return false;  // the desktop's services need the program's application object
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(resolvePath(path)));
}

}  // namespace melta::sys
