#pragma once
// The improved rich-text filter of the viewer: the engine's RTF export under its own
// description, finished by opening the written file in the desktop's word processor after
// every export. Its options dialog (pages to export) shows before each export while showDialog
// is on. A failed opening leaves the file in place and tells the user: "Word не установлен."
// when no program is associated with the type, "Ошибка при открытии Word." otherwise.

#include "platform/report/export/RtfExport.h"
#include "viewer/DesktopOpener.h"

#include <functional>

namespace melta::viewer {

class RtfAdvExport : public report::RtfExport {
public:
    explicit RtfAdvExport(DesktopOpener* opener = nullptr);

    QString description() const override {
        return QStringLiteral("Файл Rich text улучшеный (*.rtf)");
    }
    // A cancelled options dialog writes nothing and is no failure.
    bool exportReport(const report::PreparedReport& report, const QString& path,
                      QString* error) override;

    bool showDialog = false;
    // The options dialog; by default ExportOptionsDialog. False: cancelled.
    std::function<bool(report::ExportFilter&, const report::PreparedReport&)> askOptions;
    // Where the opening's failure is told; by default an error box.
    std::function<void(const QString&)> showError;

private:
    DesktopOpener* opener_;
};

}  // namespace melta::viewer
