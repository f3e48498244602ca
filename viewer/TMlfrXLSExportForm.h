#pragma once
// The dialog of the second Excel filter, "Опции экспорта": keep the formatting, one sheet per
// page, open afterwards. Closing it in any way gives the boxes' values back to the filter.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace melta::viewer {

class TMlFrExcelExport;

class TMlfrXLSExportForm : public QDialog {
    Q_OBJECT
public:
    TMlfrXLSExportForm(TMlFrExcelExport& filter, QWidget* parent = nullptr);

    // Shows the dialog for the filter; false when it was cancelled.
    static bool ask(TMlFrExcelExport& filter, QWidget* parent = nullptr);

    void done(int result) override;

    QCheckBox* cbSaveFormating = nullptr;
    QCheckBox* cbNewSheets = nullptr;
    QCheckBox* cbOpen = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    TMlFrExcelExport& filter_;
};

}  // namespace melta::viewer
