/*
 * Shows a prepared report either through an external viewer, by way of a saved file, or in a modal
 * window of this program. ShowOtchFR picks the route and comes back to ShowOwnPreview when the
 * hand-over fails and the user agrees. The one state kept between calls is the replacement
 * preview, which ShowOwnPreview looks up before it builds a window.
 */
#include "statements/ShowOtchFR.h"

#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/report/FrpFile.h"
#include "platform/report/export/CsvExport.h"
#include "platform/report/export/ExportRegistry.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "statements/ScaledRtfExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace melta {
namespace {

constexpr double kRtfScale = 1.3;

// A function-local static is built on its first use, so SetOwnPreview may be called even from
// another file's static initialisation.
OwnPreview& ownPreview() {
    static OwnPreview preview;
    return preview;
}

std::unique_ptr<report::ExportRegistry> previewFilters() {
    auto registry = std::make_unique<report::ExportRegistry>();
    auto csv = std::make_unique<report::CsvExport>();
    csv->delimiter = QLatin1Char(';');
    registry->add(std::move(csv));
    registry->add(std::make_unique<ScaledRtfExport>(kRtfScale));
    return registry;
}

QString viewerPath() {
    return sys::resolvePath(QStringLiteral("Viewrep") + sys::executableSuffix());
}

// Saves the pages as ved.frp and runs the viewer on it; false when either fails.
bool handOver(report::PreparedReport& report) {
    const QString folder = sys::programFolder();
    const QString saved = sys::resolvePath(QStringLiteral("ved.frp"));
    // An old file that cannot be removed ends the hand-over here, so the viewer is not started on
    // the pages of an earlier report.
    if (QFileInfo::exists(saved) && !QFile::remove(saved)) {
        return false;
    }
    QString error;
    // The current folder changes only after a successful save; this function does not put it back.
    if (!report::FrpFile::save(report, saved, &error) || !QDir::setCurrent(folder)) {
        return false;
    }
    sys::ProcessStatus status;
    return sys::runProgramWait(viewerPath(), {QStringLiteral("ved.frp")}, folder, &status);
}

}  // namespace

void ShowOwnPreview(report::PreparedReport& report, PreviewKind kind) {
    if (ownPreview()) {
        ownPreview()(report, kind);
        return;
    }
    report::PreviewWindow preview(&report);
    const std::unique_ptr<report::ExportRegistry> filters = previewFilters();
    // The window gets a bare pointer, so filters must stay alive until exec() returns.
    preview.setExportRegistry(filters.get());
    if (kind == PreviewKind::Payslip) {
        preview.setButtons(report::PreviewWindow::kZoom | report::PreviewWindow::kPages |
                           report::PreviewWindow::kPrint | report::PreviewWindow::kExport |
                           report::PreviewWindow::kHelp | report::PreviewWindow::kClose);
    }
    preview.exec();
}

void SetOwnPreview(OwnPreview preview) {
    ownPreview() = std::move(preview);
}

void ShowOtchFR(report::PreparedReport& report) {
    const QString viewer = viewerPath();
    const bool useViewer =
        ProgIni->readBool(QStringLiteral("Main"), QStringLiteral("bFRView"), true);
    if (!useViewer || !QFileInfo(viewer).isFile()) {
        ShowOwnPreview(report);
        return;
    }
    if (handOver(report)) {
        return;
    }
    // No and Cancel act alike: the report is not shown.
    if (ui::confirm(QStringLiteral("Сбой при вызове модуля Viewrep.exe. Вызвать процедуру "
                                   "просмотра отчета?"),
                    ui::Yes | ui::No | ui::Cancel) == ui::Yes) {
        ShowOwnPreview(report);
    }
}

}  // namespace melta
