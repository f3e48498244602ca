/*
 * Builds the whole CSV text in memory from the rows pageTextRows finds on each exported page, then
 * writes it in one go through QSaveFile, so a failed write leaves a file already at the path as it
 * was.
 */
#include "platform/report/export/CsvExport.h"

#include "platform/report/export/PageTextRows.h"

#include <QSaveFile>
#include <QStringList>

namespace melta::report {

namespace {

QString quoted(const QString& text, QChar delimiter) {
    if (!text.contains(delimiter) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n'))) {
        return text;
    }
    QString t = text;
    // The quotes inside are doubled before the outer ones are added, or those would be doubled
    // too: a"b becomes "a""b".
    t.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

}  // namespace

bool CsvExport::exportReport(const PreparedReport& report, const QString& path, QString* error) {
    QString out;
    for (int p : pagesToExport(report)) {
        for (const TextRow& row : pageTextRows(report.pages[p])) {
            QStringList fields;
            for (const ReportObject* cell : row.cells) {
                fields << quoted(cell->text, delimiter);
            }
            out += fields.join(delimiter) + QStringLiteral("\r\n");
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out.toUtf8()) < 0 || !file.commit()) {
        *error = cannotWrite(path);
        return false;
    }
    return true;
}

}  // namespace melta::report
