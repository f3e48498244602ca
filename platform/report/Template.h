#pragma once
// A report template: pages of bands of objects, read from our XML format (see TemplateXml.h).
// Callers may change objects by name before preparing (a memo's text, a fill) and choose which
// pages print. The template owns its objects; a prepared report copies what it prints and keeps
// no reference to the template.

#include "platform/report/Band.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QVector>

namespace melta::report {

enum class Orientation : std::uint8_t { Portrait = 0, Landscape = 1 };

struct TemplatePage {
    QString name;
    QSizeF size{794, 1123};  // A4 in report units, already turned for landscape
    Orientation orientation = Orientation::Portrait;
    QMarginsF margins{38, 38, 38, 38};
    bool visible = true;  // an invisible page is left out of the preparation
    QVector<Band> bands;

    Band* findBand(const QString& name);
    const Band* findBand(const QString& name) const;
};

class Template {
public:
    QString name;
    bool doublePass = false;  // prepare twice so that TOTALPAGES is known
    QVector<TemplatePage> pages;

    // The first object of that name (without regard to case) on any page, or on page
    // pageIndex only; nullptr when there is none.
    ReportObject* findObject(const QString& name, int pageIndex = -1);
    const ReportObject* findObject(const QString& name, int pageIndex = -1) const;
    // Sets the text of the named memo as one literal line; false when there is no such memo.
    bool setMemoText(const QString& name, const QString& text, int pageIndex = -1);
    // Shows or hides a page by its index; out of range is ignored.
    void setPageVisible(int pageIndex, bool visible);

    // Reads a template from a file, from XML bytes, or by name from the program's resources
    // (":/reports/<name>.xml"). On failure returns false and sets *error to a message in
    // Russian; the template is then left empty.
    bool loadFile(const QString& path, QString* error);
    bool loadXml(const QByteArray& xml, QString* error);
    bool loadResource(const QString& name, QString* error);
    QByteArray toXml() const;
};

}  // namespace melta::report
