#pragma once
// The copy of a month's rows into another month ("Повтор ... с предыдущего месяца") in one
// step: the rows of the source cursor (restricted by the caller to the earlier month) are
// read whole first, then appended through the target cursor with every field but the
// table's first one and MES set to the new month. Either every row is written, or none: when
// an append fails, the rows appended so far are deleted again and the error is returned, so
// the month is left as it was. The source cursor's restriction is the caller's to remove.

#include "platform/xbase/Table.h"

#include <QString>

#include <optional>

namespace melta {

struct MonthCopyResult {
    int copied = 0;
    std::optional<QString> error;  // the engine's message when nothing was copied
};

// Copies the visible rows of `source` into `target` as rows of `month`. `source` and
// `target` are two cursors over the same file.
MonthCopyResult CopyMonthRows(xbase::Table& source, xbase::Table& target, int month);

}  // namespace melta
