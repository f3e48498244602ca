#pragma once
// The page group every export dialog of the viewer shows: "all pages" or a range "с" .. "по"
// in two fields that take digits only. The fields are enabled exactly while the range is
// chosen. The group only reads what was typed; the dialog decides when to take it.

#include "viewer/ExportPageRange.h"

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace melta::viewer {

class ExportPageGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit ExportPageGroup(QWidget* parent = nullptr);

    // The chosen pages; false after telling "Неправильный номер страницы: " with the field's
    // text and focusing that field.
    bool readRange(ExportPageRange* out);

    QRadioButton* rbExportAllPage = nullptr;
    QRadioButton* rbExportRangePage = nullptr;
    QLineEdit* eFromPage = nullptr;
    QLabel* lToPage = nullptr;
    QLineEdit* eToPage = nullptr;

private:
    void rbExportAllPageClick();
};

}  // namespace melta::viewer
