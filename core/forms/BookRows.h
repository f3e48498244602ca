#pragma once
// The rows of a reference book for a lookup combo: the key field and the shown columns of
// every row that `keep` accepts (every row when it is empty), in the book's current order.
// The book is opened when closed; its cursor is put back where it was.

#include "core/TableComponent.h"
#include "platform/ui/LookupSource.h"

#include <functional>
#include <memory>

namespace melta {

std::unique_ptr<ui::ListLookupSource> BookRows(
    TableComponent& book, const QString& keyField, const QStringList& columns,
    const std::function<bool(const xbase::Table&)>& keep = {});

}  // namespace melta
