#pragma once
// A data grid: a table view over a TableModel that follows its binding's cursor both ways.
// Choosing a row moves the cursor (and the bound edits follow); a cursor moved elsewhere is
// shown after rowChanged(). Up or Page Up with the cursor past the last row goes to the last
// row; Ctrl+Delete deletes the current row after "Удалить запись?" when confirmation is on.

#include "platform/ui/TableModel.h"

#include <QTableView>

namespace melta::ui {

class TableBinding;

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(TableBinding& binding, QWidget* parent = nullptr);

    TableModel& model() const { return *model_; }
    TableBinding& binding() const { return *binding_; }
    void setConfirmDelete(bool on) { confirmDelete_ = on; }
    // Reads the rows again and shows the cursor's row.
    void refresh();
    void showCursorRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TableBinding* binding_;
    TableModel* model_;
    bool confirmDelete_ = true;
    bool syncing_ = false;
};

}  // namespace melta::ui
