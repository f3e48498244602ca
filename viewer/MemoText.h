#pragma once
// Changes of objects inside the prepared pages of a report on show: a new text for a memo (an
// edited cell) and a new fill (highlight cleared before printing). The change is made in the
// prepared report itself, so the preview, printing, export and a saved .frp all see it; then
// the preview redraws. An object that lies on no page is left alone.
//
// Objects are named by their place (page, index) as the preview reports a click. The page
// hint of the callers is accepted and not needed: the place already names the page.

#include "platform/report/PreparedReport.h"

namespace melta::report {
class PreviewWindow;
}

namespace melta::viewer {

// The page of the object, or -1 when it lies on no page of the report. A report of one page
// answers 0 for any object.
int FindPageOfObject(const report::ObjectRef& view, const report::PreparedReport& pages,
                     int pageHint = -1);

// Sets the memo's text (a literal text; lines split at line breaks) and redraws the preview
// (which may be null). False when the object lies on no page.
bool SetMemoTextInPages(const QString& text, report::PreviewWindow* preview,
                        const report::ObjectRef& view, int pageHint, report::PreparedReport& pages);

// Sets the object's fill colour and redraws the preview (which may be null). False when the
// object lies on no page.
bool SetFillInPages(report::Bgr colour, report::PreviewWindow* preview,
                    const report::ObjectRef& view, int pageHint, report::PreparedReport& pages);

}  // namespace melta::viewer
