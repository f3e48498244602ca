#pragma once
// A prepared report: pages of positioned objects, as the preparation left them or as a .frp
// file gave them back. Objects keep their names and properties; callers find them by name on
// any page (the value of an object is the first line of its text) and may change their text
// or fill. A hidden page stays in the report but is neither shown, printed nor exported.

#include "platform/report/ReportObject.h"
#include "platform/report/Template.h"

#include <QMarginsF>
#include <QSizeF>
#include <QVector>

namespace melta::report {

struct PreparedPage {
    QSizeF size{794, 1123};
    Orientation orientation = Orientation::Portrait;
    QMarginsF margins;
    bool visible = true;
    QVector<ReportObject> objects;  // in drawing order, positions on the page

    bool operator==(const PreparedPage&) const = default;
};

struct ObjectRef {
    int page = -1;
    int index = -1;
    bool isValid() const { return page >= 0; }
};

class PreparedReport {
public:
    QVector<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
    void clear() { pages.clear(); }
    // Indexes of the pages that are shown, printed and exported.
    QVector<int> visiblePages() const;
    void setPageVisible(int page, bool visible);

    // The first object of that name (without regard to case), searching pages in order.
    ObjectRef find(const QString& name) const;
    QVector<ObjectRef> findAll(const QString& name) const;
    ReportObject* object(ObjectRef ref);
    const ReportObject* object(ObjectRef ref) const;
    // The first line of the named object's text; empty when there is none.
    QString value(const QString& name) const;
    // Sets the text (a literal text) or fill of the first object of that name; false when
    // there is none.
    bool setText(const QString& name, const QString& text);
    bool setFill(const QString& name, Bgr fill);

    bool operator==(const PreparedReport&) const = default;
};

}  // namespace melta::report
