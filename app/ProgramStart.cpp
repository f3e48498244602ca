#include "app/ProgramStart.h"

#include "app/DataPreparation.h"
#include "app/ReplaceLock.h"
#include "app/TFormMain.h"
#include "app/TStartForm.h"
#include "core/Collate.h"
#include "core/CommVar.h"
#include "core/LibZE.h"
#include "core/forms/TFormAskFile.h"
#include "core/forms/TFormPathFile.h"
#include "core/forms/TFormYsl_kESN.h"
#include "core/forms/TFormYslov.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Translations.h"

#include "platform/ui/DbGrid.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <ctime>
#include <random>

namespace melta {
namespace {

// With MELTA_44_SELFTEST=begin in the environment (the end-to-end tests), the start dialog
// presses "Начать работу" by itself and the main window, once shown, prints its caption and
// year and closes; nothing else changes. With MELTA_44_SELFTEST_ITEM naming a menu item as
// well ("ItemAvEsn"), the window first prints its current card ("card: <record number>"),
// triggers that item and, once the item's task has ended, prints what it shows and closes;
// a modal window the item opens is printed ("window: <caption>, main hidden" or "..., main
// shown") and closed ("Карточка по ЕСН" is confirmed as it stands, so that its card is made). With
// MELTA_44_SELFTEST=AllToFile the main window instead runs "Реестр и Запись сведений для ГНИ" with
// every dialog confirmed as it stands and every preview and message closed (their texts printed),
// then closes.
class SelfTest : public QObject {
public:
    SelfTest(QString item, bool answer) : item_(std::move(item)), answer_(answer) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        if (answer_)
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
        if (auto* d = qobject_cast<QDialog*>(watched); d && main_ && !answer_ &&
                                                       !qobject_cast<TStartForm*>(d) &&
                                                       !d->property("selfTest").toBool()) {
            d->setProperty("selfTest", true);
            QTimer::singleShot(0, d, [this, d] {
                QTextStream(stdout) << "window: " << d->windowTitle() << ", main "
                                    << (main_->isVisible() ? "shown" : "hidden") << "\n";
                if (auto* card = qobject_cast<TFormYsl_kESN*>(d))
                    card->ButtonOKClick();  // the card's dialog goes on to its report
                else
                    d->close();
            });
        }
        if (auto* main = qobject_cast<TFormMain*>(watched); main && !shownMain_) {
            shownMain_ = true;
            main_ = main;
            QTimer::singleShot(200, main, [this, main] {
                if (QAction* action = item_.isEmpty() ? nullptr : main->item(item_)) {
                    QTextStream(stdout) << "card: " << main->currentCard() << "\n";
                    action->trigger();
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
    bool answer_ = false;
    TFormMain* main_ = nullptr;
    bool pressed_ = false;
    bool shownMain_ = false;
};

}  // namespace

int RunProgram(QApplication& app) {
    ui::loadQtTranslations(app);
    ui::HelpService::setHelpFile(QStringLiteral("melta.hlp"));
    QApplication::setApplicationName(QStringLiteral("Мелта"));
    ui::setApplicationTitle(QStringLiteral("Мелта"));
    SetErrorBox([](const QString& text) { ui::error(text); });
    {
        // What a task cut short left is finished or removed, unless such a task runs now.
        ReplaceLock lock;
        if (lock.lockFolder(sys::programFolder()))
            CleanTemporaryFiles();
    }
    OpenProgramSettings(sys::programFolder());
    CollateInit();
    std::srand(unsigned(std::time(nullptr)));

    const QString selfTestMode = qEnvironmentVariable("MELTA_44_SELFTEST");
    const bool answer = selfTestMode == QLatin1String("AllToFile");
    SelfTest selfTest(answer ? selfTestMode : qEnvironmentVariable("MELTA_44_SELFTEST_ITEM"),
                      answer);
    if (selfTestMode == QLatin1String("begin") || answer)
        app.installEventFilter(&selfTest);
    TStartForm start;
    start.exec();
    return 0;
}

}  // namespace melta
