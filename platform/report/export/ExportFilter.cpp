/*
 * Turns a filter's page choice into the indexes to export and words the message for a failed
 * write.
 */
#include "platform/report/export/ExportFilter.h"

namespace melta::report {

QVector<int> ExportFilter::pagesToExport(const PreparedReport& report) const {
    if (pages.isEmpty()) {
        return report.visiblePages();
    }
    QVector<int> out;
    for (int p : pages) {
        // Keeps the chosen order but drops repeats and indexes out of range: with 3 pages, {2, 0,
        // 2, 5} gives {2, 0}.
        if (p >= 0 && p < report.pageCount() && !out.contains(p)) {
            out.append(p);
        }
    }
    return out;
}

QString ExportFilter::cannotWrite(const QString& path) {
    return QStringLiteral("Не удается записать файл %1.").arg(path);
}

}  // namespace melta::report
