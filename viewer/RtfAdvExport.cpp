#include "viewer/RtfAdvExport.h"

#include "viewer/ExportOptionsDialog.h"
#include "viewer/ViewerMessages.h"

#include <QApplication>

namespace melta::viewer {

RtfAdvExport::RtfAdvExport(DesktopOpener* opener)
    : opener_(opener ? opener : &DesktopOpener::standard()) {
    askOptions = [](report::ExportFilter& filter, const report::PreparedReport& report) {
        return ExportOptionsDialog::ask(filter, report, QApplication::activeWindow());
    };
    showError = [](const QString& text) { errorBox(QApplication::activeWindow(), text); };
}

bool RtfAdvExport::exportReport(const report::PreparedReport& report, const QString& path,
                                QString* error) {
    if (showDialog && askOptions && !askOptions(*this, report)) {
        return true;
    }
    if (!RtfExport::exportReport(report, path, error)) {
        return false;
    }
    OpenWritten(*opener_, path, QStringLiteral("Ошибка при открытии Word."), showError);
    return true;
}

}  // namespace melta::viewer
