/*
 * Widens a copy of the prepared pages and passes that copy to the base RTF export, so the caller's
 * report keeps its own geometry.
 */
#include "statements/ScaledRtfExport.h"

namespace melta {

report::PreparedReport ScaledRtfExport::stretched(const report::PreparedReport& report,
                                                  double scale) {
    report::PreparedReport copy = report;
    for (report::PreparedPage& page : copy.pages) {
        // Top and bottom margins, y and heights stay; with 1.3 an object at x 100 and 50 wide
        // moves to x 130 and becomes 65 wide.
        page.size.setWidth(page.size.width() * scale);
        page.margins.setLeft(page.margins.left() * scale);
        page.margins.setRight(page.margins.right() * scale);
        for (report::ReportObject& object : page.objects) {
            QRectF& r = object.rect;
            r = QRectF(r.x() * scale, r.y(), r.width() * scale, r.height());
        }
    }
    return copy;
}

bool ScaledRtfExport::exportReport(const report::PreparedReport& report, const QString& path,
                                   QString* error) {
    return report::RtfExport::exportReport(stretched(report, scale_), path, error);
}

}  // namespace melta
