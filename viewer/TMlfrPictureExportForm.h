#pragma once
// The options dialog of the picture filters: the page group, "открыть рисунок", for BMP and
// JPEG "сохранять цвет", for JPEG the quality (1..100) on a track bar. "ОК" takes the page
// range (a wrong page number keeps the dialog open); closing in any way, "Отмена" too, gives
// the boxes' values back to the filter. The metafile and bitmap dialogs enable the opening box
// only when the desktop has a program for their pictures.

#include "viewer/MlFrPictureExport.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace melta::viewer {

class ExportPageGroup;

class TMlfrPictureExportForm : public QDialog {
    Q_OBJECT
public:
    TMlfrPictureExportForm(MlFrPictureExport& filter, QWidget* parent = nullptr);

    // Shows the dialog for the filter; false when it was cancelled.
    static bool ask(MlFrPictureExport& filter, QWidget* parent = nullptr);

    void done(int result) override;

    ExportPageGroup* pageGroup = nullptr;
    QCheckBox* cbOpen = nullptr;
    QCheckBox* cbSaveColor = nullptr;    // BMP and JPEG
    QLabel* lQuality = nullptr;          // JPEG
    QSlider* TrackBarQuality = nullptr;  // JPEG
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

private:
    void FormShow();
    void TrackBarQualityChange();
    void ButtonOkClick();

    MlFrPictureExport& filter_;
};

}  // namespace melta::viewer
