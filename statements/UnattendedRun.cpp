/*
 * Puts automatic answers in the place of a user. Messages that go through the program's own
 * handler are answered there; boxes and dialogs that open as windows are found by a timer, which
 * keeps firing inside their modal event loops.
 */
#include "statements/UnattendedRun.h"

#include "platform/report/FrpFile.h"
#include "platform/report/PreparedReport.h"
#include "platform/ui/MessageBox.h"
#include "statements/ShowOtchFR.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace melta {
namespace {

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    // Flushed at once, so the line is out even if the process is killed later.
    std::fflush(stderr);
}

void answerMessageBox(QMessageBox* box) {
    say(QStringLiteral("message: ") + box->text());
    const QList<QAbstractButton*> buttons = box->buttons();
    if (!buttons.isEmpty()) {
        buttons.first()->click();
    } else {
        box->accept();
    }
}

void answerDialog(QDialog* dialog) {
    say(QStringLiteral("dialog: ") + dialog->windowTitle());
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // The two strings look alike, but the first is in Cyrillic letters and the second in Latin
        // ones.
        if (button->text() == QStringLiteral("ОК") || button->text() == QStringLiteral("OK")) {
            button->click();
            return;
        }
    }
    // A dialog without such a button is cancelled, or it would keep the run waiting forever.
    dialog->reject();
}

void poll() {
    // One window is answered per tick; a dialog underneath gets its turn once it is the active
    // one.
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        answerMessageBox(box);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        answerDialog(dialog);
    }
}

}  // namespace

bool InstallUnattendedRun() {
    const QString folder = qEnvironmentVariable("MELTA_ML_ZOR04_UNATTENDED");
    if (folder.isEmpty()) {
        return false;
    }
    ui::setMessageHandler([](const ui::Message& m) {
        say(QStringLiteral("message: ") + m.text);
        return (m.buttons & ui::Yes) != 0 ? ui::Yes : ui::Ok;
    });
    // The folder is captured by copy because the handler outlives this function.
    SetOwnPreview([folder](report::PreparedReport& report, PreviewKind) {
        say(QStringLiteral("preview: %1").arg(report.pageCount()));
        QString error;
        if (!report::FrpFile::save(report, QDir(folder).filePath(QStringLiteral("preview.frp")),
                                   &error)) {
            say(QStringLiteral("message: ") + error);
        }
    });
    // Owned by the application object, so the timer runs until the program ends.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, &poll);
    timer->start(50);
    return true;
}

}  // namespace melta
