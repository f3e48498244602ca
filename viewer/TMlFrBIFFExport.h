#pragma once
// The Excel workbook filter: writes the prepared report as an Excel 97 workbook of its own
// making, without any spreadsheet program. Every memo becomes a cell on a grid made of the
// memos' edges, with its font, frame, fill, alignment and merged area as the options ask;
// with ConvertToNumber texts that read as numbers (identifiers such as an INN with its leading
// zero excepted) become number cells; each page may get a sheet of its own
// (SheetPrefix + page number), otherwise the pages stand below each other on one sheet.
// Pages are counted from 1 over the exported pages; range limits them (0 = no limit); a
// range that keeps no page is refused ("Неправильный номер страницы: ") and writes no file.
// With OpenExcel the workbook is opened in the desktop's spreadsheet program afterwards: "Excel
// не установлен." when the desktop has none for the type, "Ошибка при открытии Excel." when it
// cannot be started; the workbook stays either way. The options dialog shows before each
// export while showDialog is on; cancelling it writes nothing.

#include "platform/report/export/ExportFilter.h"
#include "viewer/DesktopOpener.h"
#include "viewer/ExportPageRange.h"

#include <cstdint>
#include <functional>

namespace melta::biff {
class TExcelBIFF8;
}

namespace melta::viewer {

class TMlFrBIFFExport : public report::ExportFilter {
public:
    explicit TMlFrBIFFExport(DesktopOpener* opener = nullptr);
    ~TMlFrBIFFExport() override;

    QString description() const override { return QStringLiteral("Excel BIFF (*.xls)"); }
    QString mask() const override { return QStringLiteral("*.xls"); }
    bool exportReport(const report::PreparedReport& report, const QString& path,
                      QString* error) override;

    // The options as one word: SaveFormat 1, SaveTextCellFormat 2, SaveFont 4, SaveFrame 8,
    // SaveFill 16, MergeCell 32, ConvertToNumber 64.
    std::uint16_t OptionsWord() const;

    bool CreateNewSheet = false;
    bool ConvertToNumber = false;  // texts that read as numbers become numbers
    QString SheetPrefix = QStringLiteral("Лист");
    bool SaveTextCellFormat = false;
    bool SaveFont = false;
    bool SaveFrame = false;
    bool SaveFill = false;
    bool SaveFormat = false;
    bool MergeCell = false;
    bool OpenExcel = false;
    bool showDialog = true;
    ExportPageRange range = ExportPageRange::allPages();
    // The decimal separator numbers in the report's texts are read with (the other of "." and
    // "," is tried as well).
    QChar decimalSeparator = QLatin1Char('.');

    // The options dialog; false: cancelled. By default TMlfrBIFFExportForm.
    std::function<bool(TMlFrBIFFExport&)> askOptions;
    // Where a failed opening is told; by default an error box.
    std::function<void(const QString&)> showError;
    // Called with the filled workbook just before it is saved (tests read it here).
    std::function<void(biff::TExcelBIFF8&)> onWorkbook;

private:
    DesktopOpener* opener_;
};

}  // namespace melta::viewer
