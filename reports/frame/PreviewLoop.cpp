/*
 * Repeats prepare, show and inspect until a showing ends with neither an edit nor a print request.
 * PreviewChanges lives across the rounds and carries the requests from one window to the next,
 * while each round has a new window that takes over the page and scroll position.
 */
#include "reports/frame/PreviewLoop.h"

#include "platform/report/Report.h"
#include "platform/report/preview/PreviewWindow.h"
#include "reports/frame/PreviewChanges.h"
#include "reports/frame/VarOtch.h"

#include <QTimer>

#include <stdexcept>

namespace melta {

void RunPreviewLoop(report::Report& report, const QString& templateName,
                    const PreviewLoopHooks& hooks, PreviewLoopCounts* counts) {
    // Stands in when the caller passes no counts, so the loop can count without testing the
    // pointer.
    PreviewLoopCounts own;
    PreviewLoopCounts& n = counts != nullptr ? *counts : own;
    const bool declEsn = hooks.declEsn;
    // declEsn is captured by value because the handler stays on the report after this function has
    // returned.
    report.onBeforePrint = [declEsn](report::ReportObject& object, const report::Band&) {
        if (bOtchPrint) {
            DropHighlight(object, declEsn);
        }
    };
    PreviewChanges changes(report, templateName);
    QPoint scroll;
    int page = -1;  // the page the user was on, shown again after a rebuild
    bool again = true;
    while (again) {
        again = false;
        QString error;
        ++n.preparations;
        if (!report.prepare(&error)) {
            throw std::runtime_error(error.toStdString());
        }
        if (hooks.afterPrepare) {
            hooks.afterPrepare();
        }
        report::PreviewWindow preview(&report.prepared());
        changes.attach(preview);
        preview.setWindowTitle(ReportProgramTitle());
        preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
        if (page >= 0) {
            preview.setCurrentPage(page);
        }
        preview.setScrollPosition(scroll);
        // A print press in round 1 makes round 2 prepare with bOtchPrint set; here the request is
        // taken and cleared, so that round 2 prints without leading to a round 3.
        const bool autoPrint = changes.printRequested();
        changes.clearPrintRequest();
        if (autoPrint) {
            // The zero timer fires once exec() below runs its event loop, so printing starts with
            // the window already open. The colours come back with the next preparation.
            QTimer::singleShot(0, &preview, [&preview] {
                preview.print();
                bOtchPrint = false;
            });
        }
        ++n.previews;
        preview.exec();
        scroll = preview.scrollPosition();
        page = preview.currentPage();
        if (!changes.printRequested()) {
            bOtchPrint = false;  // kept for the preparation for the printer
        }
        if (!changes.failure().isEmpty()) {
            throw std::runtime_error(changes.failure().toStdString());
        }
        if (bOtchRebuild) {
            bOtchRebuild = false;
            if (hooks.beforeRebuild) {
                hooks.beforeRebuild();
            }
            again = true;
        }
        if (changes.printRequested()) {
            again = true;
        }
    }
}

}  // namespace melta
