#include "viewer/MemoText.h"

#include "platform/report/preview/PreviewWindow.h"

namespace melta::viewer {

using report::ObjectRef;
using report::PreparedReport;
using report::ReportObject;

namespace {

ReportObject* objectOf(const ObjectRef& view, PreparedReport& pages) {
    const int page = FindPageOfObject(view, pages);
    return page < 0 ? nullptr : pages.object(ObjectRef{page, view.index});
}

void redraw(report::PreviewWindow* preview) {
    if (preview) {
        preview->refresh();
    }
}

}  // namespace

int FindPageOfObject(const ObjectRef& view, const PreparedReport& pages, int /*pageHint*/) {
    if (view.index < 0) {
        return -1;
    }
    if (pages.pageCount() == 1) {
        return view.index < pages.pages[0].objects.size() ? 0 : -1;
    }
    if (pages.object(view) == nullptr) {
        return -1;
    }
    return view.page;
}

bool SetMemoTextInPages(const QString& text, report::PreviewWindow* preview, const ObjectRef& view,
                        int /*pageHint*/, PreparedReport& pages) {
    ReportObject* object = objectOf(view, pages);
    if (!object) {
        return false;
    }
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    object->setLiteralText(lines);
    redraw(preview);
    return true;
}

bool SetFillInPages(report::Bgr colour, report::PreviewWindow* preview, const ObjectRef& view,
                    int /*pageHint*/, PreparedReport& pages) {
    ReportObject* object = objectOf(view, pages);
    if (!object) {
        return false;
    }
    object->fill = colour;
    redraw(preview);
    return true;
}

}  // namespace melta::viewer
