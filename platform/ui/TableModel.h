#pragma once
// A grid's model over a table cursor: the rows the cursor visits in its order, scope and
// filter; columns of fields or computed / looked-up texts. The model reads every visible row
// once on refresh (the cursor is put back on the row it stood on) and keeps the texts; it
// does not own the table. Editing writes through the cursor: the row is put in edit mode, the
// value set and posted. Appending and deleting go through the cursor too; what to ask the
// user first is the caller's (deleteRow asks "Удалить запись?" when told to).

#include "platform/xbase/Table.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace melta::ui {

struct GridColumn {
    QString title;
    QString field;  // a field of the table; empty for a computed column
    std::function<QString(const xbase::Table&)> text;  // computed or looked-up text
    int width = 0;                                     // characters; 0: the field's length
    bool readOnly = false;
};

class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableModel(xbase::Table& table, QObject* parent = nullptr);

    // Every field of the table as a column, titled by its name.
    void setFieldColumns();
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    xbase::Table& table() const { return *table_; }

    void refresh();
    std::uint32_t recNoAt(int row) const;
    int rowOfRecNo(std::uint32_t recNo) const;  // -1 when not shown
    // The row the cursor stands on, -1 at eof.
    int currentRow() const;
    // Moves the cursor to the row.
    void setCurrentRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Appends a row (the table's defaults for new rows apply) and posts it; returns its row.
    int appendRow();
    // Deletes the row; with confirm, asks first. True when it was deleted.
    bool deleteRow(int row, bool confirm);

private:
    QString cellText(const GridColumn& column) const;
    xbase::Table* table_;
    std::vector<GridColumn> columns_;
    std::vector<std::uint32_t> recNos_;
    std::vector<QStringList> texts_;
};

}  // namespace melta::ui
