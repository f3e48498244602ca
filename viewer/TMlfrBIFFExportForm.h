#pragma once
// The options dialog of the Excel workbook filter: the formatted form with what it keeps
// (text format, fonts, frames, fills, merged cells) or the plain form, the pages, one sheet per
// page, and opening the workbook afterwards (enabled only when the desktop has a program for
// ".xls"). Creating the dialog sets the filter's usual choices; it opens on the formatted form.
// "ОК" takes the page range (a wrong number keeps the dialog open); closing in any way gives
// the boxes' values back to the filter.

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace melta::viewer {

class ExportPageGroup;
class TMlFrBIFFExport;

class TMlfrBIFFExportForm : public QDialog {
    Q_OBJECT
public:
    TMlfrBIFFExportForm(TMlFrBIFFExport& filter, QWidget* parent = nullptr);

    // Shows the dialog for the filter; false when it was cancelled.
    static bool ask(TMlFrBIFFExport& filter, QWidget* parent = nullptr);

    void done(int result) override;

    QRadioButton* rbSaveFormat = nullptr;
    QCheckBox* cbFormatCellText = nullptr;
    QCheckBox* cbFont = nullptr;
    QCheckBox* cbFrame = nullptr;
    QCheckBox* cbFill = nullptr;
    QCheckBox* cbMergeCells = nullptr;
    QRadioButton* rbNoFormat = nullptr;
    QCheckBox* cbConvertToNumer = nullptr;
    QCheckBox* cbRemoveBlankRC = nullptr;  // never shown
    ExportPageGroup* pageGroup = nullptr;
    QCheckBox* cbNewSheets = nullptr;
    QCheckBox* cbOpen = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    void FormCreate();
    void FormShow();
    void rbSaveFormatClick();
    void rbNoFormatClick();
    void ButtonOkClick();

    TMlFrBIFFExport& filter_;
};

}  // namespace melta::viewer
