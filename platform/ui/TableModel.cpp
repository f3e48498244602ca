/*
 * Serves a grid from a snapshot: refresh() walks the cursor and stores one record number and one
 * list of texts per row, at the same index in both vectors. Painting reads the stored texts and
 * does not move the cursor. Edits and deletes first move the cursor by the stored record number;
 * setData then renews that one row, while appendRow and deleteRow rebuild everything. An
 * XbaseError in these three or in refresh() is caught and shown as a message.
 */
#include "platform/ui/TableModel.h"

#include "platform/ui/MessageBox.h"
#include "platform/xbase/XbaseError.h"

namespace melta::ui {

TableModel::TableModel(xbase::Table& table, QObject* parent)
    : QAbstractTableModel(parent), table_(&table) {}

void TableModel::setFieldColumns() {
    std::vector<GridColumn> cols;
    for (const xbase::FieldInfo& f : table_->fields())
        cols.push_back({f.name, f.name, {}, f.length, false});
    setColumns(std::move(cols));
}

void TableModel::setColumns(std::vector<GridColumn> columns) {
    columns_ = std::move(columns);
    refresh();
}

// A text function wins over the field name. Both read the row the cursor stands on, so the caller
// must place the cursor first.
QString TableModel::cellText(const GridColumn& column) const {
    if (column.text)
        return column.text(*table_);
    return table_->asString(column.field);
}

void TableModel::refresh() {
    beginResetModel();
    recNos_.clear();
    texts_.clear();
    if (table_->isOpen()) {
        const bool atEnd = table_->eof();
        const std::uint32_t here = table_->recNo();
        try {
            for (table_->first(); !table_->eof(); table_->skip(1)) {
                recNos_.push_back(table_->recNo());
                QStringList row;
                for (const GridColumn& c : columns_)
                    row << cellText(c);
                texts_.push_back(row);
            }
            // The walk ended at eof, so the old place is restored. A cursor that began at eof goes
            // past the last row; if last() itself leaves eof, as in an empty view, no skip is
            // made.
            if (atEnd) {
                table_->last();
                if (!table_->eof())
                    table_->skip(1);
            } else {
                table_->goTo(here);
            }
        } catch (const xbase::XbaseError& e) {
            error(e.message());
        }
    }
    endResetModel();
}

std::uint32_t TableModel::recNoAt(int row) const {
    return row >= 0 && row < rowCount() ? recNos_[row] : 0;
}

int TableModel::rowOfRecNo(std::uint32_t recNo) const {
    for (size_t i = 0; i < recNos_.size(); ++i)
        if (recNos_[i] == recNo)
            return static_cast<int>(i);
    return -1;
}

int TableModel::currentRow() const {
    if (!table_->isOpen() || table_->eof())
        return -1;
    return rowOfRecNo(table_->recNo());
}

void TableModel::setCurrentRow(int row) {
    if (row >= 0 && row < rowCount() && table_->recNo() != recNos_[row])
        table_->goTo(recNos_[row]);
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(recNos_.size());
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return texts_[index.row()][index.column()];
}

QVariant TableModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return section < columnCount() ? columns_[section].title : QString();
    return QVariant();
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without a field name there is nothing to write to, so computed columns stay read-only
    // whatever their flag says.
    if (index.isValid() && !columns_[index.column()].readOnly &&
        !columns_[index.column()].field.isEmpty() && table_->mode() != xbase::OpenMode::ReadOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const GridColumn& c = columns_[index.column()];
    try {
        table_->goTo(recNos_[index.row()]);
        table_->edit();
        table_->setString(c.field, value.toString());
        table_->post();
    } catch (const xbase::XbaseError& e) {
        // A failed step may leave the row in edit mode; cancelling ends the edit so the table can
        // browse again.
        if (table_->state() != xbase::Table::State::Browse)
            table_->cancel();
        error(e.message());
        return false;
    }
    // Every column is read again, since a computed one may depend on the changed field. The row
    // keeps its place until refresh(), even if the edit affects its order or filter.
    QStringList& row = texts_[index.row()];
    for (size_t i = 0; i < columns_.size(); ++i)
        row[static_cast<int>(i)] = cellText(columns_[i]);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

int TableModel::appendRow() {
    try {
        table_->append();
        table_->post();
    } catch (const xbase::XbaseError& e) {
        if (table_->state() != xbase::Table::State::Browse)
            table_->cancel();
        error(e.message());
        return -1;
    }
    // Row numbers may change with refresh(), so the new row is found again by record number; -1
    // comes back when the filter hides it.
    const std::uint32_t recNo = table_->recNo();
    refresh();
    return rowOfRecNo(recNo);
}

bool TableModel::deleteRow(int row, bool confirm) {
    if (row < 0 || row >= rowCount())
        return false;
    // The parameter hides the function of the same name, hence the ui:: prefix.
    if (confirm && ui::confirm(QStringLiteral("Удалить запись?"), Yes | No) != Yes)
        return false;
    try {
        table_->goTo(recNos_[row]);
        table_->deleteRecord();
    } catch (const xbase::XbaseError& e) {
        error(e.message());
        return false;
    }
    refresh();
    return true;
}

}  // namespace melta::ui
