/*
 * Drives one entry from start to finish by answering the modal windows it opens. The entry blocks
 * inside those windows, so the answers come from a polling handler, which sorts each window by
 * type and fills the run record. Closing is queued on a zero timer, so it happens after the
 * handler has returned.
 */
#include "EntryRun.h"

#include "HostProcess.h"

#include "platform/report/preview/PreviewWindow.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/frame/TFormYslov.h"

#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace melta::test {

// The mark is a dynamic property on the widget itself, so it vanishes with the widget and a new
// dialog is answered afresh.
bool FirstTime(QWidget* w) {
    if (w->property("answered").toBool()) {
        return false;
    }
    w->setProperty("answered", true);
    return true;
}

EntryRun RunEntry(const std::function<void()>& entry, const EntryAnswers& answers) {
    EntryRun run;
    const FileAnswer file = answers.file ? answers.file : DeclineFile();
    ModalAnswers modal([&](QWidget* w) {
        if (!FirstTime(w)) {
            return;
        }
        if (auto* d = qobject_cast<frame::TFormYslov*>(w)) {
            ++run.conditionDialogs;
            if (answers.conditions) {
                answers.conditions(d);
            }
            QTimer::singleShot(0, d, [d] { d->ButtonOKClick(); });
        } else if (auto* p = qobject_cast<report::PreviewWindow*>(w)) {
            ++run.previews;
            if (!answers.preview || answers.preview(p)) {
                QTimer::singleShot(0, p, [p] { p->reject(); });
            }
        } else if (auto* f = qobject_cast<frame::TFormSelectProg*>(w)) {
            run.offered = true;
            // file is copied, but run is captured by reference and must outlive the dialog.
            QTimer::singleShot(0, f, [f, file, &run] { run.written = file(f); });
        } else if (answers.other) {
            answers.other(w);
        }
    });
    entry();
    run.messages = modal.messages();
    return run;
}

FileAnswer DeclineFile() {
    return [](frame::TFormSelectProg* f) {
        f->reject();
        return false;
    };
}

}  // namespace melta::test
