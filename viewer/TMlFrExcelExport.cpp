/*
 * Expands three simple choices into the option set of the inner workbook writer, then lets that
 * writer produce the file. The options dialog, when shown, changes this filter's own fields first;
 * they are copied to writer_ afterwards, so values set directly on the writer for these options do
 * not last.
 */
#include "viewer/TMlFrExcelExport.h"

#include "viewer/MlfrFilterConst.h"
#include "viewer/TMlfrXLSExportForm.h"

#include <QApplication>

namespace melta::viewer {

TMlFrExcelExport::TMlFrExcelExport(DesktopOpener* opener) : writer_(opener) {
    // The user is asked by this filter's dialog, so the writer must not ask again.
    writer_.showDialog = false;
    askOptions = [](TMlFrExcelExport& filter) {
        return TMlfrXLSExportForm::ask(filter, QApplication::activeWindow());
    };
}

QString TMlFrExcelExport::description() const {
    return frLoadStr(frxXlsDescription);
}

bool TMlFrExcelExport::exportReport(const report::PreparedReport& report, const QString& path,
                                    QString* error) {
    // Cancelling counts as success: true is returned with *error untouched.
    if (showDialog && askOptions && !askOptions(*this)) {
        return true;
    }
    writer_.pages = pages;
    // The dialog offers no page range, so one left in the writer is reset.
    writer_.range = ExportPageRange::allPages();
    writer_.SaveFormat = saveFormatting;
    writer_.SaveTextCellFormat = saveFormatting;
    writer_.SaveFont = saveFormatting;
    writer_.SaveFrame = saveFormatting;
    writer_.SaveFill = saveFormatting;
    writer_.MergeCell = saveFormatting;
    // A spreadsheet reads the texts it is given as numbers where they are numbers.
    writer_.ConvertToNumber = true;
    writer_.CreateNewSheet = newSheets;
    writer_.OpenExcel = openExcel;
    return writer_.exportReport(report, path, error);
}

}  // namespace melta::viewer
