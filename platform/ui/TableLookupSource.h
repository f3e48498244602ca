#pragma once
// A lookup source over a table cursor: the rows it visits in its order (read on reload), the
// key field and the shown fields. Choosing a row moves the cursor to it. Does not own the
// table.

#include "platform/ui/LookupSource.h"

namespace melta::xbase {
class Table;
}

namespace melta::ui {

class TableLookupSource : public LookupSource {
public:
    TableLookupSource(xbase::Table& table, QString keyField, QStringList shownFields);
    void reload();

    int rowCount() const override { return static_cast<int>(rows_.size()); }
    QString keyAt(int row) const override { return rows_.at(row).key; }
    QStringList columnsAt(int row) const override { return rows_.at(row).columns; }
    QStringList headers() const override { return shown_; }
    std::uint32_t recNoAt(int row) const override { return rows_.at(row).recNo; }
    int currentRow() const override;
    void setCurrentRow(int row) override;

private:
    xbase::Table* table_;
    QString key_;
    QStringList shown_;
    std::vector<ListLookupSource::Row> rows_;
};

}  // namespace melta::ui
