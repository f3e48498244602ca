/*
 * Copies a set of rows in two phases, first into memory and then out through a second cursor, so
 * that rows being appended can't turn up in the walk that is still reading. Record numbers are
 * collected as rows are posted, and they are what the undo works from when a later row fails.
 * Engine errors end up in the result instead of reaching the caller.
 */
#include "core/forms/MonthCopy.h"

#include "platform/xbase/XbaseError.h"

#include <vector>

namespace melta {

namespace {

using Row = std::vector<xbase::Value>;

// Walks the source from its first visible row and leaves it at the end; an empty source gives an
// empty list.
std::vector<Row> readRows(xbase::Table& source) {
    std::vector<Row> rows;
    const int n = source.fieldCount();
    for (source.first(); !source.eof(); source.skip()) {
        Row row;
        row.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            row.push_back(source.value(i));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Deletes the rows appended before a failure; the first failure of these is kept quiet,
// the original error is the one the user sees.
void undoAppends(xbase::Table& target, const std::vector<std::uint32_t>& recNos) {
    // A failure between append and post leaves a half-filled row pending; it is dropped before the
    // cursor moves to other records.
    if (target.state() != xbase::Table::State::Browse &&
        target.state() != xbase::Table::State::Closed) {
        target.cancel();
    }
    for (std::uint32_t recNo : recNos) {
        // Each deletion has its own try, so one that fails doesn't stop the remaining ones.
        try {
            target.goTo(recNo);
            if (!target.eof()) {
                target.deleteRecord();
            }
        } catch (const xbase::XbaseError&) {
        }
    }
}

}  // namespace

MonthCopyResult CopyMonthRows(xbase::Table& source, xbase::Table& target, int month) {
    MonthCopyResult result;
    std::vector<Row> rows;
    try {
        rows = readRows(source);
    } catch (const xbase::XbaseError& e) {
        result.error = e.message();
        return result;
    }
    const std::optional<int> mes = target.fieldIndex(u"MES");
    std::vector<std::uint32_t> appended;
    try {
        for (const Row& row : rows) {
            target.append();
            // Starts at 1 because field 0 is the one not copied.
            for (int i = 1; i < static_cast<int>(row.size()); ++i) {
                if (mes && i == *mes) {
                    continue;
                }
                target.setValue(i, row[static_cast<std::size_t>(i)]);
            }
            if (mes) {
                target.setInteger(*mes, month);
            }
            target.post();
            // Noted only after post succeeds, so a row that failed is cancelled and never deleted
            // by number.
            appended.push_back(target.recNo());
        }
    } catch (const xbase::XbaseError& e) {
        undoAppends(target, appended);
        result.error = e.message();
        return result;
    }
    result.copied = static_cast<int>(appended.size());
    return result;
}

}  // namespace melta
