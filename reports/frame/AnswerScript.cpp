/*
 * Drives the program's dialogs from a text script so that a run needs no user. An event filter on
 * the application notices each dialog being shown, waits until it is the active modal window and
 * passes it to answer(), which picks the routine for its kind. Those routines look up their words
 * with value(), set the controls, record what was shown with log() and close the dialog. Message
 * boxes of the ui layer take a second path, the message handler set in install(). Both paths keep
 * a pointer or reference to the script, which holds the lines and the log path.
 */
#include "reports/frame/AnswerScript.h"

#include "platform/report/FrpFile.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MessageBox.h"
#include "reports/frame/PersonChoice.h"
#include "reports/frame/TCloseMesForm.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/frame/TFormYslKvit.h"
#include "reports/frame/TFormYslov.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>

namespace melta {
namespace {

// The condition dialog of the frame: person choice and months.
void answerConditions(const AnswerScript& script, frame::TFormYslov& d) {
    // Without a "persons" line the first word is empty and the dialog keeps the choice it opened
    // with.
    const QStringList persons = script.value(QStringLiteral("persons")).split(QLatin1Char(' '));
    if (!persons.value(0).isEmpty()) {
        d.RadioGroupFilSpis->setItemIndex(persons.value(0).toInt());
        if (persons.size() > 1) {
            ui::LookupCombo* combo = d.RadioGroupFilSpis->RxDBLookComboSpis;
            // The value is split at each blank, so only one word is matched: "persons 2 Abc Def"
            // takes the first row that begins with "Abc". If no row matches, this is logged and
            // the row stays as it was.
            const int row = combo->findText(persons.value(1), Qt::MatchStartsWith);
            if (row >= 0)
                combo->setRow(row);
            else
                script.log(QStringLiteral("script: no person ") + persons.value(1));
        }
    }
    const QStringList months = script.value(QStringLiteral("months")).split(QLatin1Char(' '));
    // Exactly two words are needed; "months 3" alone changes nothing.
    if (months.size() == 2) {
        d.SpinEditMes1->setValue(months[0].toInt());
        d.SpinEditMes2->setValue(months[1].toInt());
    }
    const QString sort = script.value(QStringLiteral("sort"));
    // A missing line or another value leaves the order the dialog was filled with.
    if (sort == QStringLiteral("0"))
        d.SortAlphabet->setChecked(true);
    else if (sort == QStringLiteral("1"))
        d.SortIncome->setChecked(true);
    const QString date = script.value(QStringLiteral("date"));
    if (!date.isEmpty())
        d.DateEditSost->setDate(QDate::fromString(date, QStringLiteral("dd.MM.yyyy")));
    d.ButtonOKClick();
}

// The pay slips' condition dialog: the person choice and the month (the last of "months").
void answerSlipConditions(const AnswerScript& script, frame::TFormYslKvit& d) {
    const QString persons = script.value(QStringLiteral("persons")).section(QLatin1Char(' '), 0, 0);
    if (!persons.isEmpty())
        d.RadioGroupFilSpis->setItemIndex(persons.toInt());
    const QStringList months = script.value(QStringLiteral("months")).split(QLatin1Char(' '));
    // This dialog has one month, so "months 1 3" sets 3.
    if (months.size() == 2)
        d.SpinEditMes1->setValue(months[1].toInt());
    d.ButtonOKClick();
}

// A condition dialog of the calculation library, known by the names of its controls.
bool answerLibraryConditions(const AnswerScript& script, QDialog& d) {
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOK"));
    // The checks come before any control is touched, so a false result leaves the dialog unchanged
    // for the next routine to try.
    if (!ok || d.windowTitle() != QStringLiteral("Условия подготовки отчета"))
        return false;
    const QString persons = script.value(QStringLiteral("persons")).section(QLatin1Char(' '), 0, 0);
    // click() is used instead of setChecked() because it also emits the clicked signal, as a
    // user's click would.
    if (auto* item = d.findChild<QRadioButton*>(QStringLiteral("RadioGroupFilSpis_") + persons))
        item->click();
    const QStringList months = script.value(QStringLiteral("months")).split(QLatin1Char(' '));
    if (auto* last = d.findChild<QSpinBox*>(QStringLiteral("SpinEditMes2"));
        last && months.size() == 2)
        last->setValue(months[1].toInt());
    const QString payer = script.value(QStringLiteral("payer"));
    // This routine serves any dialog with the same title and button, so a control that is not
    // there is simply passed over.
    if (auto* item = d.findChild<QRadioButton*>(QStringLiteral("RadioGroupPlatESN_") + payer);
        item && !payer.isEmpty())
        item->click();
    ok->click();
    return true;
}

// The pension fund's conditions dialog, known by its title and the names of its controls.
bool answerPfrConditions(const AnswerScript& script, QDialog& d) {
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOK"));
    if (!ok || d.windowTitle() != QStringLiteral("Подготовка сведений в Пенсионный Фонд"))
        return false;
    const QStringList persons = script.value(QStringLiteral("persons")).split(QLatin1Char(' '));
    // The person choice is found by its type, since this dialog uses the same widget as the
    // frame's own.
    auto* choice = d.findChild<frame::PersonChoice*>();
    if (choice && !persons.value(0).isEmpty()) {
        choice->setItemIndex(persons.value(0).toInt());
        if (persons.size() > 1) {
            ui::LookupCombo* combo = choice->RxDBLookComboSpis;
            const int row = combo->findText(persons.value(1), Qt::MatchStartsWith);
            if (row >= 0)
                combo->setRow(row);
            else
                script.log(QStringLiteral("script: no person ") + persons.value(1));
        }
    }
    for (const char* group : {"staj", "forma", "tip", "vid"}) {
        const QString item = script.value(QString::fromLatin1(group));
        // Builds the button's object name from the script word: "staj" with item 1 becomes
        // "RadioGroupStaj_1".
        const QString name = QStringLiteral("RadioGroup") + QChar(QLatin1Char(group[0])).toUpper() +
                             QString::fromLatin1(group + 1) + QLatin1Char('_') + item;
        if (auto* button = d.findChild<QRadioButton*>(name); button && !item.isEmpty())
            button->click();
    }
    const QString pack = script.value(QStringLiteral("pack"));
    if (auto* spin = d.findChild<QSpinBox*>(QStringLiteral("SpinEdNPach")); spin && !pack.isEmpty())
        spin->setValue(pack.toInt());
    const QString date = script.value(QStringLiteral("date"));
    if (auto* edit = d.findChild<ui::DateEdit*>(); edit && !date.isEmpty())
        edit->setDate(QDate::fromString(date, QStringLiteral("dd.MM.yyyy")));
    ok->click();
    return true;
}

// A file-written dialog, known by its message label and its exit button.
bool answerFileWritten(const AnswerScript& script, QDialog& d) {
    // Both controls must be present, otherwise the dialog counts as unknown and is left to the
    // caller.
    auto* label = d.findChild<QLabel*>(QStringLiteral("LabelMes"));
    auto* exit = d.findChild<QPushButton*>(QStringLiteral("ButtonExit"));
    if (!label || !exit)
        return false;
    script.log(QStringLiteral("written: ") + label->text());
    exit->click();
    return true;
}

// Saves the prepared report if the script names a file, then logs the page count and closes the
// window. The logged name is empty when nothing was to be saved and "-" when saving failed; a
// report of 2 pages saved to a.frp gives "preview: 2 a.frp".
void answerPreview(const AnswerScript& script, report::PreviewWindow& p) {
    const QString file = script.value(QStringLiteral("preview"));
    const report::PreparedReport* shown = p.report();
    QString saved;
    if (!file.isEmpty() && shown) {
        const QString path = QDir(sys::programFolder()).filePath(file);
        QString error;
        saved = report::FrpFile::save(*shown, path, &error) ? file : QStringLiteral("-");
        if (!error.isEmpty())
            script.log(QStringLiteral("script: ") + error);
    }
    script.log(QStringLiteral("preview: %1 %2").arg(shown ? shown->pageCount() : 0).arg(saved));
    p.reject();
}

void answerFileDialog(const AnswerScript& script, frame::TFormSelectProg& f) {
    script.log(QStringLiteral("file dialog: ") + f.sPathFileGNI + f.sFileGNI);
    // Only the exact word "write" confirms; a missing line or any other word declines.
    if (script.value(QStringLiteral("file")) == QStringLiteral("write"))
        f.ButtonOKClick();
    else
        f.reject();
}

// Dialogs with a class known here are told apart by type first. The rest are offered to the
// routines that look at titles and control names; each of these answers the dialog as part of its
// test, and the first true result stops the chain.
void answer(const AnswerScript& script, QDialog& d) {
    if (auto* c = qobject_cast<frame::TFormYslov*>(&d)) {
        answerConditions(script, *c);
    } else if (auto* k = qobject_cast<frame::TFormYslKvit*>(&d)) {
        answerSlipConditions(script, *k);
    } else if (auto* p = qobject_cast<report::PreviewWindow*>(&d)) {
        answerPreview(script, *p);
    } else if (auto* f = qobject_cast<frame::TFormSelectProg*>(&d)) {
        answerFileDialog(script, *f);
    } else if (auto* box = qobject_cast<QMessageBox*>(&d)) {
        script.log(QStringLiteral("message: ") + box->text());
        // The script's "answer" word is not used for a QMessageBox shown directly: its default
        // button is clicked, or the box is rejected if it has none.
        if (QAbstractButton* button = box->defaultButton())
            button->click();
        else
            box->reject();
    } else if (auto* open = qobject_cast<QFileDialog*>(&d)) {
        const QString file = script.value(QStringLiteral("open"));
        script.log(QStringLiteral("open dialog: ") + open->nameFilters().join(QLatin1Char(';')));
        if (file.isEmpty()) {
            open->reject();
        } else {
            open->selectFile(QDir(sys::programFolder()).filePath(file));
            // QFileDialog makes accept() protected, while it is public in QDialog. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(open)->accept();
        }
    } else if (auto* m = qobject_cast<frame::TCloseMesForm*>(&d)) {
        script.log(QStringLiteral("written: ") + m->LabMessage->text());
        m->ButtonExit->click();
    } else if (!answerLibraryConditions(script, d) && !answerPfrConditions(script, d) &&
               !answerFileWritten(script, d)) {
        // An unknown window is rejected after logging, because leaving it open would block the
        // run.
        script.log(QStringLiteral("window: ") + d.windowTitle());
        d.reject();
    }
}

// Answers each modal dialog once it is the active modal window.
class WindowAnswers : public QObject {
public:
    explicit WindowAnswers(const AnswerScript& script) : script_(script) {}

protected:
    // Installed on the application, the filter sees the events of its objects; returning false
    // lets each one go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* d = qobject_cast<QDialog*>(watched);
        // The Show event comes before the dialog's own event loop runs, so the answer is put off
        // with a zero timer. With d as the context object, the timer is dropped if the dialog is
        // destroyed first.
        if (event->type() == QEvent::Show && d && !d->property("scriptAnswered").toBool())
            QTimer::singleShot(0, d, [this, d] { tryAnswer(d, 0); });
        return false;
    }

private:
    void tryAnswer(QDialog* d, int tries) {
        if (!d->isVisible() || d->property("scriptAnswered").toBool())
            return;
        // Another modal window may still be in front. A modal dialog is tried again every 10 ms,
        // up to 100 times, so for about a second; a dialog that is not modal is given up at once.
        if (QApplication::activeModalWidget() != d) {
            if (d->isModal() && tries < 100)
                QTimer::singleShot(10, d, [this, d, tries] { tryAnswer(d, tries + 1); });
            return;
        }
        // Marked before answering, because the answer may open further dialogs and process events;
        // a repeated Show then does not answer this dialog twice.
        d->setProperty("scriptAnswered", true);
        answer(script_, *d);
    }

    const AnswerScript& script_;
};

}  // namespace

AnswerScript AnswerScript::fromEnvironment() {
    AnswerScript script;
    const QString path = qEnvironmentVariable("MELTA_BLANK04_SCRIPT");
    if (path.isEmpty())
        return script;
    // The script counts as active even if its file cannot be read. Each lookup is then empty and
    // the dialogs get their default answers.
    script.active_ = true;
    // Must be set before the first log() call, which derives the log file's name from it.
    script.path_ = path;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        script.lines_ = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    else
        script.log(QStringLiteral("script: cannot read ") + path);
    return script;
}

QString AnswerScript::value(const QString& word) const {
    for (const QString& raw : lines_) {
        const QString line = raw.trimmed();
        // The whole first word has to match, and the first matching line wins over later ones.
        // "open a b.txt" gives "a b.txt", since only the first blank separates; trimming also
        // removes the carriage return of Windows line ends.
        if (line.section(QLatin1Char(' '), 0, 0) == word)
            return line.section(QLatin1Char(' '), 1).trimmed();
    }
    return {};
}

// The file is opened for each line and appended to, so lines of earlier runs remain. If it cannot
// be opened, the line still reaches standard error.
void AnswerScript::log(const QString& line) const {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
    QFile file(path_ + QStringLiteral(".log"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

void AnswerScript::install(QApplication& app) const {
    app.installEventFilter(new WindowAnswers(*this));
    ui::setMessageHandler([this](const ui::Message& m) {
        log(QStringLiteral("message: ") + m.text);
        // Any value but "no", including a missing line, means Yes.
        if (m.buttons & ui::Yes)
            return value(QStringLiteral("answer")) == QStringLiteral("no") ? ui::No : ui::Yes;
        // Without Yes or Ok the lowest button bit is taken: for the bits 1100, x & -x gives 0100.
        return m.buttons & ui::Ok ? ui::Ok : ui::Button(m.buttons & -m.buttons);
    });
}

}  // namespace melta
