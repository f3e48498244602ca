#pragma once
// The export filters a preview offers, in the order they were added. The registry owns its
// filters. standard() holds the engine's own: text, CSV, HTML, RTF, PDF, PNG, BMP, JPEG, SVG;
// a program adds its own filters to its registry before showing the preview.

#include "platform/report/export/ExportFilter.h"

#include <memory>
#include <vector>

namespace melta::report {

class ExportRegistry {
public:
    void add(std::unique_ptr<ExportFilter> filter);
    const std::vector<std::unique_ptr<ExportFilter>>& filters() const { return filters_; }
    // The first filter whose description contains text (without regard to case); nullptr.
    ExportFilter* findByDescription(const QString& text) const;
    // The filter whose mask matches the file's extension; nullptr.
    ExportFilter* findByFileName(const QString& fileName) const;
    // "Описание (*.ext);;..." for a file dialog.
    QString fileDialogFilter() const;

    static std::unique_ptr<ExportRegistry> standard();

private:
    std::vector<std::unique_ptr<ExportFilter>> filters_;
};

}  // namespace melta::report
