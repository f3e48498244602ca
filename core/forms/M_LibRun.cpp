/*
 * Runs the companion programs as child processes and shows prepared reports through the viewer or
 * in-process. RunOtchMain and RunOtchForm add the report key and card number and end in
 * RunProgForm, which releases the tables before the child and restores them after it. ShowOtchFR
 * and ShowOtchFRReestr differ in their setting and share showReport, which writes ved.frp for the
 * viewer and can fall back to the preview. Both routes start the child in runAndAnswer, where one
 * process-wide flag admits a single child at a time.
 */
#include "core/forms/M_LibRun.h"

#include "core/CommVar.h"
#include "core/WorkingTables.h"
#include "core/allvar.h"
#include "platform/report/FrpFile.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/XbaseError.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

namespace melta {
namespace {

constexpr int kMissingHelp = 64;
constexpr int kPollMs = 100;

void builtInPreview(report::PreparedReport& r) {
    report::PreviewWindow preview(&r);
    preview.exec();
}

PreviewShower& previewShower() {
    static PreviewShower shower = &builtInPreview;
    return shower;
}

QString programFolderText() {
    // Ends with a slash in the fallback because the message puts the program name right behind it.
    return sPathProg.isEmpty() ? sys::programFolder() + QLatin1Char('/') : sPathProg;
}

// Needed because events handled during the wait can lead back into the starting functions.
bool& childRunning() {
    static bool running = false;
    return running;
}

// Runs the program and waits for its end, looking at it every 100 ms and answering the
// window system meanwhile, without user input. False when it could not be started.
bool runAndAnswer(const QString& path, const QStringList& arguments, const QString& folder) {
    // A refused call looks to the caller like a failed start, so it gets the same error message.
    if (childRunning())
        return false;  // one child at a time
    childRunning() = true;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    const bool started = process.waitForStarted();
    while (started && process.state() != QProcess::NotRunning) {
        // Returns early when the child ends, otherwise after 100 ms, so the loop neither spins nor
        // leaves repaints waiting for long.
        process.waitForFinished(kPollMs);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    childRunning() = false;
    return started;
}

void showAgain(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus();
}

void showReport(report::PreparedReport& r, const QString& settingKey, bool settingDefault) {
    // Without a settings object the default decides: the viewer for ShowOtchFR, the preview for
    // ShowOtchFRReestr.
    const bool useViewer =
        ProgIni ? ProgIni->readBool(QStringLiteral("Main"), settingKey, settingDefault)
                : settingDefault;
    const QString viewer = sys::resolvePath(ViewerProgramName());
    if (!useViewer || !QFileInfo(viewer).isFile()) {
        previewShower()(r);
        return;
    }
    const QString folder = sys::programFolder();
    QString error;
    // A failed save skips the folder change; either failure asks the user, and any answer but Yes
    // ends without showing the report.
    if (!report::FrpFile::save(r, sys::resolvePath(QStringLiteral("ved.frp")), &error) ||
        !QDir::setCurrent(folder)) {
        if (ui::confirm(QStringLiteral("Сбой при вызове модуля Viewrep.exe. Вызвать процедуру "
                                       "просмотра отчета?"),
                        ui::Yes | ui::No | ui::Cancel) == ui::Yes)
            previewShower()(r);
        return;
    }
    // The bare file name works because the child starts in the program folder. The preview
    // replaces a viewer that did not start; how a started one ended is not looked at.
    if (!runAndAnswer(viewer, {QStringLiteral("ved.frp")}, folder)) {
        ui::error(QStringLiteral("Ошибка вызова DOS сеанса"));
        previewShower()(r);
    }
    QDir::setCurrent(folder);
}

}  // namespace

QString ReportProgramName() {
    return ProgramFileName(QStringLiteral("Blank_0"));
}
QString StatementProgramName() {
    return ProgramFileName(QStringLiteral("Ml_Zor0"));
}
QString ViewerProgramName() {
    return QStringLiteral("Viewrep") + sys::executableSuffix();
}

bool RunProgForm(QWidget* window, const QStringList& arguments, const QString& program) {
    const QString path = sys::resolvePath(program);
    // Checked before anything is hidden or closed, so a missing program leaves window and tables
    // as they were.
    if (!QFileInfo(path).isFile()) {
        ui::warning(QStringLiteral("Отсутствует модуль ") + programFolderText() + program +
                        QLatin1Char('.'),
                    ui::Ok | ui::Help, kMissingHelp);
        return false;
    }
    WorkingTables* tables = CurrentWorkingTables();
    // Read while the tables are still open, since closing them gives up the position.
    const std::uint32_t card = tables ? tables->currentCard() : 0;
    const QString folder = sys::programFolder();
    bool started = false;
    try {
        if (window)
            window->hide();
        // Must come before the start, so that the child finds the files free.
        if (tables)
            tables->closeAll();
        QDir::setCurrent(folder);
        started = runAndAnswer(path, arguments, folder);
        QDir::setCurrent(folder);
        if (!started)
            ui::error(QStringLiteral("Ошибка вызова DOS сеанса"));
        // Done after a failed start too, because the tables were closed before the attempt. The
        // card can be restored once they are open again.
        if (tables) {
            tables->reopen();
            tables->goToCard(card);
        }
    } catch (const xbase::XbaseError& e) {
        // The window comes back before the message, so a table error does not leave it hidden. The
        // result still tells whether the child ran, even when reopening failed.
        showAgain(window);
        ui::error(e.message());
        return started;
    }
    showAgain(window);
    return started;
}

bool RunOtchForm(QWidget* window, const QString& key, const QString& program) {
    WorkingTables* tables = CurrentWorkingTables();
    const std::uint32_t card = tables ? tables->currentCard() : 0;
    // The card number goes to the child as text, "0" when no tables are registered; RunProgForm
    // reads the card again for its own return to it.
    return RunProgForm(window, {key, QString::number(card)}, program);
}

bool RunOtchMain(QWidget* mainWindow, const QString& key) {
    // The preview keeps no window position of its own to reset here.
    return RunOtchForm(mainWindow, key, ReportProgramName());
}

void ShowOtchFR(report::PreparedReport& r) {
    showReport(r, QStringLiteral("bFRView"), true);
}

void ShowOtchFRReestr(report::PreparedReport& r) {
    showReport(r, QStringLiteral("bFRViewReestr"), false);
}

void ShowInOwnPreview(report::PreparedReport& r) {
    previewShower()(r);
}

void SetPreviewShower(PreviewShower shower) {
    // Null brings the built-in preview back, so the stored pointer can be called without a test.
    previewShower() = shower ? shower : &builtInPreview;
}

}  // namespace melta
