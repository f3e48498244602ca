/*
 * Prints the exported pages into a PDF file through QPrinter and ReportPrinter, checking the
 * target folder beforehand and the file afterwards.
 */
#include "platform/report/export/PdfExport.h"

#include "platform/report/ReportPrinter.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>

namespace melta::report {

bool PdfExport::exportReport(const PreparedReport& report, const QString& path, QString* error) {
    const QFileInfo dir(QFileInfo(path).absolutePath());
    if (!dir.isDir() || !dir.isWritable()) {
        *error = cannotWrite(path);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator(QStringLiteral("Melta"));
    QString message;
    // Success also needs the file to exist after printing. The message from print goes first; the
    // general one stands in when it is empty.
    if (!ReportPrinter::print(report, printer, pagesToExport(report), render, &message) ||
        !QFile::exists(path)) {
        *error = message.isEmpty() ? cannotWrite(path) : message;
        return false;
    }
    return true;
}

}  // namespace melta::report
