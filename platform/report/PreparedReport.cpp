/*
 * Looks up objects in a prepared report by name and changes them in place. find gives a page and
 * index pair, object turns it into a pointer after checking both bounds, and value, setText and
 * setFill chain the two, so a name that is not found ends as a null pointer they test for.
 */
#include "platform/report/PreparedReport.h"

namespace melta::report {

QVector<int> PreparedReport::visiblePages() const {
    QVector<int> out;
    for (int i = 0; i < pages.size(); ++i) {
        if (pages[i].visible) {
            out.append(i);
        }
    }
    return out;
}

void PreparedReport::setPageVisible(int page, bool visible) {
    if (page >= 0 && page < pages.size()) {
        pages[page].visible = visible;
    }
}

ObjectRef PreparedReport::find(const QString& name) const {
    // Hidden pages are searched too, and the page index counts them.
    for (int p = 0; p < pages.size(); ++p) {
        const auto& objects = pages[p].objects;
        for (int i = 0; i < objects.size(); ++i) {
            if (objects[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                return ObjectRef{p, i};
            }
        }
    }
    return ObjectRef();
}

QVector<ObjectRef> PreparedReport::findAll(const QString& name) const {
    QVector<ObjectRef> out;
    for (int p = 0; p < pages.size(); ++p) {
        const auto& objects = pages[p].objects;
        for (int i = 0; i < objects.size(); ++i) {
            if (objects[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                out.append(ObjectRef{p, i});
            }
        }
    }
    return out;
}

ReportObject* PreparedReport::object(ObjectRef ref) {
    if (ref.page < 0 || ref.page >= pages.size() || ref.index < 0 ||
        ref.index >= pages[ref.page].objects.size()) {
        return nullptr;
    }
    // The pointer leads into the page's vector and holds only until pages or objects are added or
    // removed.
    return &pages[ref.page].objects[ref.index];
}

const ReportObject* PreparedReport::object(ObjectRef ref) const {
    return const_cast<PreparedReport*>(this)->object(ref);
}

QString PreparedReport::value(const QString& name) const {
    const ReportObject* o = object(find(name));
    return o ? o->value() : QString();
}

bool PreparedReport::setText(const QString& name, const QString& text) {
    ReportObject* o = object(find(name));
    if (!o) {
        return false;
    }
    o->text = text;
    // Marks the new text as plain, so that brackets in it are not taken for expressions.
    o->literal = true;
    return true;
}

bool PreparedReport::setFill(const QString& name, Bgr fill) {
    ReportObject* o = object(find(name));
    if (!o) {
        return false;
    }
    o->fill = fill;
    return true;
}

}  // namespace melta::report
