#pragma once
// The catalogue of user report templates ("Справочник отчетов"): the names of the templates
// of tabl\SPR_OTCH.DBF, one per row. "Редактировать" looks for the template file of the
// current row, report\user\<NAME_FILE>.FRF in the program folder, and reads it into an empty
// report; no template designer exists, so nothing more is shown. A missing file gives "Не
// обнаружен файл сценария отчета. " and its path, and the catalogue stays open. A file that
// exists but cannot be read as a template gives the report engine's message.

#include <QDialog>

class QPushButton;

namespace melta {

namespace ui {
class DbGrid;
class TableBinding;
}  // namespace ui

class TDModSpis;

class TFormSprOtch : public QDialog {
    Q_OBJECT
public:
    // Opens ApTSprOtch; throws XbaseError when it cannot.
    explicit TFormSprOtch(TDModSpis& spis, QWidget* parent = nullptr);
    ~TFormSprOtch() override;

    // The template file of the current row.
    QString templatePath() const;
    void ButtonEditClick();

    ui::DbGrid* DBGrid1 = nullptr;
    QPushButton* ButtonHelp = nullptr;
    QPushButton* ButtonEdit = nullptr;

private:
    TDModSpis& spis_;
    ui::TableBinding* binding_ = nullptr;
};

// Creates the catalogue, shows it modally and frees it.
void ShowSprOtch(TDModSpis& spis);

}  // namespace melta
