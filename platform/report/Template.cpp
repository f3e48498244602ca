/*
 * Finds objects in a template by name, changes them before a preparation, and loads or saves the
 * template as XML. The loaders form a chain: loadResource() builds a path, loadFile() reads the
 * bytes and loadXml() parses them.
 */
#include "platform/report/Template.h"

#include "platform/report/TemplateXml.h"

#include <QFile>

namespace melta::report {

Band* TemplatePage::findBand(const QString& name) {
    for (Band& band : bands) {
        if (band.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &band;
        }
    }
    return nullptr;
}

const Band* TemplatePage::findBand(const QString& name) const {
    return const_cast<TemplatePage*>(this)->findBand(name);
}

// Searches in the order of pages, bands and objects and returns the first match. A negative
// pageIndex means all pages; one past the last page finds nothing. The pointer goes stale when the
// bands or objects are added to or replaced.
ReportObject* Template::findObject(const QString& name, int pageIndex) {
    for (int p = 0; p < pages.size(); ++p) {
        if (pageIndex >= 0 && p != pageIndex) {
            continue;
        }
        for (Band& band : pages[p].bands) {
            for (ReportObject& object : band.objects) {
                if (object.name.compare(name, Qt::CaseInsensitive) == 0) {
                    return &object;
                }
            }
        }
    }
    return nullptr;
}

const ReportObject* Template::findObject(const QString& name, int pageIndex) const {
    return const_cast<Template*>(this)->findObject(name, pageIndex);
}

bool Template::setMemoText(const QString& name, const QString& text, int pageIndex) {
    ReportObject* object = findObject(name, pageIndex);
    // The first object of that name decides: if it is a line, the call fails even when a memo
    // further on has the same name.
    if (!object || object->kind != ObjectKind::Memo) {
        return false;
    }
    object->setLiteralText(text);
    return true;
}

void Template::setPageVisible(int pageIndex, bool visible) {
    if (pageIndex >= 0 && pageIndex < pages.size()) {
        pages[pageIndex].visible = visible;
    }
}

bool Template::loadFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *this = Template();
        *error = QStringLiteral("Не удается открыть шаблон отчета %1.").arg(path);
        return false;
    }
    return loadXml(file.readAll(), error);
}

bool Template::loadXml(const QByteArray& xml, QString* error) {
    // Parsed into a separate object and moved in whole, so a failure cannot leave a mix of two
    // templates.
    Template loaded;
    if (!readTemplateXml(xml, &loaded, error)) {
        *this = Template();
        return false;
    }
    *this = std::move(loaded);
    return true;
}

bool Template::loadResource(const QString& name, QString* error) {
    return loadFile(QStringLiteral(":/reports/%1.xml").arg(name), error);
}

QByteArray Template::toXml() const {
    return writeTemplateXml(*this);
}

}  // namespace melta::report
