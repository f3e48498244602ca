/*
 * Copies book rows into a separate list in one pass over the table, so the result does not depend
 * on the cursor afterwards.
 */
#include "core/forms/BookRows.h"

namespace melta {

std::unique_ptr<ui::ListLookupSource> BookRows(
    TableComponent& book, const QString& keyField, const QStringList& columns,
    const std::function<bool(const xbase::Table&)>& keep) {
    auto rows = std::make_unique<ui::ListLookupSource>(columns);
    book.open();
    xbase::Table& t = book.table();
    // Taken before first() moves the cursor, for the goTo() at the end.
    const std::uint32_t at = t.recNo();
    for (t.first(); !t.eof(); t.skip()) {
        // The cursor stands on the row being tested, so the predicate can read its fields.
        if (keep && !keep(t)) {
            continue;
        }
        QStringList shown;
        for (const QString& column : columns) {
            shown << t.asString(column);
        }
        rows->addRow({t.recNo(), t.asString(keyField), shown});
    }
    t.goTo(at);
    return rows;
}

}  // namespace melta
