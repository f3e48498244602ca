/*
 * Keeps the selected row of a table view and the table's cursor together. Selecting a row moves
 * the cursor through the model and announces it with rowChanged(); a model reset or a change in
 * the binding runs showCursorRow(), which selects the cursor's row. Both directions share
 * syncing_, which stops one from setting off the other.
 */
#include "platform/ui/DbGrid.h"

#include "platform/ui/GridHelpers.h"
#include "platform/ui/TableBinding.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace melta::ui {

DbGrid::DbGrid(TableBinding& binding, QWidget* parent)
    : QTableView(parent), binding_(&binding), model_(new TableModel(binding.table(), this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::showCursorRow);
    connect(binding_, &TableBinding::changed, this, &DbGrid::showCursorRow);
    // Must follow setModel(), which gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (syncing_ || !index.isValid())
                    return;
                model_->setCurrentRow(index.row());
                // Raised around the announcement, so that the grid does not answer its own change
                // by selecting the row again.
                syncing_ = true;
                binding_->rowChanged();
                syncing_ = false;
            });
}

void DbGrid::refresh() {
    model_->refresh();
}

void DbGrid::showCursorRow() {
    if (syncing_)
        return;
    syncing_ = true;
    const int row = model_->currentRow();
    // The current column is kept; with no current cell it is -1, and qMax makes it 0. A negative
    // row means there is no row to show.
    if (row >= 0)
        setCurrentIndex(model_->index(row, qMax(0, currentIndex().column())));
    else
        clearSelection();
    syncing_ = false;
}

void DbGrid::keyPressEvent(QKeyEvent* event) {
    if (GridKeyAtEof(*model_, event->key())) {
        binding_->rowChanged();
        return;
    }
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        // The binding is told only when a row was really deleted; the key is consumed either way.
        if (model_->deleteRow(model_->currentRow(), confirmDelete_))
            binding_->rowChanged();
        return;
    }
    QTableView::keyPressEvent(event);
}

}  // namespace melta::ui
