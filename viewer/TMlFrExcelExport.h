#pragma once
// The second Excel filter, "Книга Excel (*.xls)": three choices (keep the formatting, one
// sheet per page, open afterwards) and every page of the report. Where the original filled a
// sheet of a running spreadsheet program cell by cell, this filter writes the workbook with
// the viewer's own writer (TMlFrBIFFExport, with all its formatting options following "keep
// the formatting") and then opens it in the desktop's spreadsheet program when asked, so the
// user gets the same workbook in the same program. Its dialog shows before each export while
// showDialog is on; cancelling it writes nothing.

#include "viewer/TMlFrBIFFExport.h"

namespace melta::viewer {

class TMlFrExcelExport : public report::ExportFilter {
public:
    explicit TMlFrExcelExport(DesktopOpener* opener = nullptr);

    QString description() const override;
    QString mask() const override { return QStringLiteral("*.xls"); }
    bool exportReport(const report::PreparedReport& report, const QString& path,
                      QString* error) override;

    bool saveFormatting = false;
    bool newSheets = false;
    bool openExcel = false;
    bool showDialog = true;

    // The dialog; false: cancelled. By default TMlfrXLSExportForm.
    std::function<bool(TMlFrExcelExport&)> askOptions;
    // The writer behind the filter, set from the three choices before each export.
    TMlFrBIFFExport& writer() { return writer_; }

private:
    TMlFrBIFFExport writer_;
};

}  // namespace melta::viewer
