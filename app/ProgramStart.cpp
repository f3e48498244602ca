#include "app/ProgramStart.h"

#include "app/TFormMain.h"
#include "app/TStartForm.h"
#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/LibZE.h"
#include "core/forms/TFormAskFile.h"
#include "core/forms/TFormPathFile.h"
#include "core/forms/TFormYslov.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Translations.h"

#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <ctime>
#include <random>

namespace melta {
namespace {

// With MELTA_44_SELFTEST=begin in the environment (the end-to-end test), the start dialog
// presses "Начать работу" by itself and the main window, once shown, prints its caption and
// year and closes; nothing else changes. With MELTA_44_SELFTEST=AllToFile the main window
// first runs "Реестр и Запись сведений для ГНИ" with every dialog confirmed as it stands and
// every preview and message closed (their texts printed), then closes.
class SelfTest : public QObject {
public:
    explicit SelfTest(QString item) : item_(std::move(item)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        if (!item_.isEmpty())
            answerDialog(watched);
        if (auto* start = qobject_cast<TStartForm*>(watched); start && !pressed_) {
            pressed_ = true;
            QTimer::singleShot(0, start, [start] {
                QTextStream(stdout)
                    << "start: " << (start->ButtonBegin->isEnabled() ? "enabled" : "disabled")
                    << "\n";
                if (start->ButtonBegin->isEnabled())
                    start->ButtonBegin->click();
                else
                    start->Button2->click();
            });
        }
        if (auto* main = qobject_cast<TFormMain*>(watched)) {
            QTimer::singleShot(200, main, [this, main] {
                if (!item_.isEmpty() && main->item(item_)) {
                    main->item(item_)->trigger();
                    QTextStream(stdout) << "item: " << item_ << "\n";
                }
                QTextStream(stdout) << "main: " << main->windowTitle().trimmed() << "\n"
                                    << "year: " << main->LabelOtchGod->text() << "\n"
                                    << "rows: " << main->DBGridSpis->model().rowCount() << "\n";
                main->close();
            });
        }
        return false;
    }

private:
    static void answerDialog(QObject* watched) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || qobject_cast<TStartForm*>(watched))
            return;
        QTimer::singleShot(0, dialog, [dialog] {
            if (auto* conditions = qobject_cast<TFormYslov*>(dialog)) {
                conditions->ButtonOKClick();
            } else if (qobject_cast<TFormPathFile*>(dialog) ||
                       qobject_cast<TFormAskFile*>(dialog)) {
                dialog->accept();
            } else {
                if (auto* box = qobject_cast<QMessageBox*>(dialog))
                    QTextStream(stdout) << "message: " << box->text() << "\n";
                else
                    QTextStream(stdout) << "window: " << dialog->windowTitle() << "\n";
                dialog->reject();
            }
        });
    }

    QString item_;
    bool pressed_ = false;
};

}  // namespace

int RunProgram(QApplication& app) {
    ui::loadQtTranslations(app);
    ui::HelpService::setHelpFile(QStringLiteral("melta.hlp"));
    QApplication::setApplicationName(QStringLiteral("Мелта"));
    ui::setApplicationTitle(QStringLiteral("Мелта"));
    SetErrorBox([](const QString& text) { ui::error(text); });
    OpenProgramSettings(sys::programFolder());
    CollateInit();
    std::srand(unsigned(std::time(nullptr)));

    const QString selfTestMode = qEnvironmentVariable("MELTA_44_SELFTEST");
    SelfTest selfTest(selfTestMode == QLatin1String("AllToFile") ? selfTestMode : QString());
    if (selfTestMode == QLatin1String("begin") || selfTestMode == QLatin1String("AllToFile"))
        app.installEventFilter(&selfTest);
    TStartForm start;
    start.exec();
    return 0;
}

}  // namespace melta
