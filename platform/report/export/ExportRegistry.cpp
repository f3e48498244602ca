/*
 * Keeps export filters in the order they were added and looks them up by description or file name.
 * Both searches go from the front and return the first match, so the order of adding decides
 * between filters that would both match. The pointers they return stay owned by the registry and
 * must not be deleted or used after it is gone.
 */
#include "platform/report/export/ExportRegistry.h"

#include "platform/report/export/CsvExport.h"
#include "platform/report/export/HtmlExport.h"
#include "platform/report/export/PdfExport.h"
#include "platform/report/export/PictureExport.h"
#include "platform/report/export/RtfExport.h"
#include "platform/report/export/SvgExport.h"
#include "platform/report/export/TextExport.h"

#include <QStringList>

namespace melta::report {

void ExportRegistry::add(std::unique_ptr<ExportFilter> filter) {
    filters_.push_back(std::move(filter));
}

ExportFilter* ExportRegistry::findByDescription(const QString& text) const {
    for (const auto& f : filters_) {
        if (f->description().contains(text, Qt::CaseInsensitive)) {
            return f.get();
        }
    }
    return nullptr;
}

ExportFilter* ExportRegistry::findByFileName(const QString& fileName) const {
    for (const auto& f : filters_) {
        // The extension carries its dot, so "list.PDF" matches ".pdf" while a name merely ending
        // in "pdf" does not.
        if (fileName.endsWith(f->extension(), Qt::CaseInsensitive)) {
            return f.get();
        }
    }
    return nullptr;
}

QString ExportRegistry::fileDialogFilter() const {
    QStringList parts;
    for (const auto& f : filters_) {
        parts << f->description();
    }
    // Qt's file dialogs expect two semicolons between name filters.
    return parts.join(QStringLiteral(";;"));
}

std::unique_ptr<ExportRegistry> ExportRegistry::standard() {
    auto r = std::make_unique<ExportRegistry>();
    r->add(std::make_unique<TextExport>());
    r->add(std::make_unique<CsvExport>());
    r->add(std::make_unique<HtmlExport>());
    r->add(std::make_unique<RtfExport>());
    r->add(std::make_unique<PdfExport>());
    r->add(std::make_unique<PictureExport>(PictureExport::Png));
    r->add(std::make_unique<PictureExport>(PictureExport::Bmp));
    r->add(std::make_unique<PictureExport>(PictureExport::Jpeg));
    r->add(std::make_unique<SvgExport>());
    return r;
}

}  // namespace melta::report
