/*
 * Drives the viewer from a text file named by an environment variable, one command per line.
 * fromEnvironment reads the lines, install sends message boxes to stderr so that none blocks the
 * run, and run carries out the commands in order on the form.
 */
#include "viewer/ViewerScript.h"

#include "platform/report/preview/PreviewWindow.h"
#include "viewer/TForm1.h"
#include "viewer/TForm2.h"
#include "viewer/ViewerMessages.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

namespace melta::viewer {

namespace {

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

void typeIntoEditor(const QString& value) {
    auto* editor = qobject_cast<TForm2*>(QApplication::activeModalWidget());
    if (!editor) {
        say(QStringLiteral("script: no editor"));
        return;
    }
    // Replaces the whole text, then sends Return to the memo as a key press, as a user would end
    // the entry.
    editor->memo()->setPlainText(value);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(editor->memo(), &enter);
}

void edit(TForm1& form, const QString& name, const QString& value) {
    const report::ObjectRef ref = form.report().find(name);
    if (!ref.isValid()) {
        say(QStringLiteral("script: no object ") + name);
        return;
    }
    form.preview()->setCurrentPage(ref.page);
    // Queued before the click, because the editor is modal and the click does not return until it
    // closes; the timer fires inside the editor's own event loop. The value is captured by copy
    // since it is used later.
    QTimer::singleShot(0, [value] { typeIntoEditor(value); });
    form.frReport2ObjectClick(ref);
}

}  // namespace

ViewerScript ViewerScript::fromEnvironment() {
    ViewerScript script;
    const QString path = qEnvironmentVariable("MELTA_VIEWREP_SCRIPT");
    if (path.isEmpty()) {
        return script;
    }
    // Set even if the file cannot be opened; the script is then active with no lines.
    script.active_ = true;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        script.lines_ = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }
    return script;
}

void ViewerScript::install() const {
    setMessageSink([](const QString& text) { say(QStringLiteral("message: ") + text); });
}

void ViewerScript::run(TForm1& form) const {
    for (const QString& raw : lines_) {
        // Trimming also removes the carriage return of a Windows line ending. Empty lines and
        // unknown commands match no branch and are skipped silently.
        const QString line = raw.trimmed();
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        if (command == u"edit") {
            // The value is everything after the second blank: "edit A1 10 kg" puts "10 kg" into
            // A1. An object name therefore cannot contain a blank.
            edit(form, line.section(QLatin1Char(' '), 1, 1), line.section(QLatin1Char(' '), 2));
        } else if (command == u"print") {
            form.frReport2PrintReport();
        } else if (command == u"word") {
            form.WordButtonClick();
        } else if (command == u"screenshot") {
            form.preview()->grab().save(line.section(QLatin1Char(' '), 1));
        } else if (command == u"close") {
            form.preview()->accept();
        }
    }
}

}  // namespace melta::viewer
