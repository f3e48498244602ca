#pragma once
// "Дополнительный список": the grid of an own list (settlements M_TOWN.DBF or streets
// M_STREET.DBF) with adding, editing (through TFormRecStreet on the first field), deleting
// at once and checking the street type of the current row. The caller binds it to the list's
// table, shows it and afterwards rewrites the names in upper case.

#include "core/M_LibCheck.h"

#include <QDialog>

namespace melta {

namespace ui {
class DbGrid;
class LookupSource;
class TableBinding;
class TableModel;
}  // namespace ui

class TFormSprav : public QDialog {
    Q_OBJECT
public:
    TFormSprav(ui::TableBinding& source, ui::LookupSource* types, StreetTypeLookup known,
               QWidget* parent = nullptr);
    ~TFormSprav() override;

    void ButtonAddClick();
    void ButtonEditClick();
    void ButtonDeleteClick();
    void ButtonCheckClick();

    ui::TableModel& model() const;
    ui::DbGrid* DBGridEdSprav = nullptr;

    // Replaces how the record editor is shown (tests answer it); default: modal.
    using EditorRunner = std::function<void(QDialog& editor)>;
    void setEditorRunner(EditorRunner runner) { runEditor_ = std::move(runner); }

private:
    void runRecordEditor();
    ui::TableBinding& source_;
    ui::LookupSource* types_;
    StreetTypeLookup known_;
    EditorRunner runEditor_;
};

}  // namespace melta
