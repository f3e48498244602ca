#pragma once
// The report program's own preview of a form: the report is prepared and shown, and again
// after each typed value (PreviewChanges closes the preview for it) and once more for the
// printer, until the user leaves the preview with neither. While printing, highlighted cells
// go to paper without their colours. A failed preparation, or a typed value that could not be
// stored, throws std::runtime_error with its message; the caller reports it.

#include <QString>

#include <functional>

namespace melta::report {
class Report;
}

namespace melta {

struct PreviewLoopHooks {
    bool declEsn = false;                 // the ESN declaration also drops coloured text
    std::function<void()> afterPrepare;   // after each preparation, before the showing
    std::function<void()> beforeRebuild;  // after a typed value, before preparing again
};

struct PreviewLoopCounts {
    int preparations = 0;
    int previews = 0;
};

// counts, when given, is kept up to date also when the loop throws.
void RunPreviewLoop(report::Report& report, const QString& templateName,
                    const PreviewLoopHooks& hooks = {}, PreviewLoopCounts* counts = nullptr);

}  // namespace melta
