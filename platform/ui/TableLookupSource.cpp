/*
 * Copies the record number, key and shown texts of the rows the cursor visits, so reads come from
 * the copy until the next reload; choosing a row moves the live cursor.
 */
#include "platform/ui/TableLookupSource.h"

#include "platform/xbase/Table.h"

namespace melta::ui {

TableLookupSource::TableLookupSource(xbase::Table& table, QString keyField, QStringList shownFields)
    : table_(&table), key_(std::move(keyField)), shown_(std::move(shownFields)) {
    reload();
}

void TableLookupSource::reload() {
    rows_.clear();
    if (!table_->isOpen())
        return;
    // The walk below runs to eof, so the position is noted first and restored after; a cursor that
    // began at eof is left at eof.
    const bool atEnd = table_->eof();
    const std::uint32_t here = table_->recNo();
    for (table_->first(); !table_->eof(); table_->skip(1)) {
        ListLookupSource::Row row{table_->recNo(), table_->asString(key_), {}};
        for (const QString& f : shown_)
            row.columns << table_->asString(f);
        rows_.push_back(std::move(row));
    }
    if (!atEnd)
        table_->goTo(here);
}

int TableLookupSource::currentRow() const {
    if (!table_->isOpen() || table_->eof())
        return -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].recNo == table_->recNo())
            return static_cast<int>(i);
    return -1;
}

void TableLookupSource::setCurrentRow(int row) {
    if (row >= 0 && row < rowCount())
        table_->goTo(rows_[row].recNo);
}

}  // namespace melta::ui
