#pragma once
// The per-code totals of one person's accruals (income rows of DOXOD) and withholdings
// (YDER) over a range of months: ListSumNY holds at most one accruals item (empty code,
// kind 0) and one item per withholding code (kind 1). The pay slips are built from it, so
// every build, and an empty range of months too, empties it first: it never shows the
// previous person. Names are left empty; the library's GetListSumNY fills them.

#include "core/LibRecords.h"
#include "core/NdflSource.h"

#include <vector>

namespace melta {

extern std::vector<TSumNYItem> ListSumNY;

// Merges an amount into ListSumNY; a zero amount is ignored.
void AddSumNY(const QString& kod, int kind, Money summa);
// Rebuilds ListSumNY for the current person and months firstMonth..lastMonth.
void BuildSumNY(NdflSource& source, int firstMonth, int lastMonth);
// The accruals and withholdings of the current person over the months; ListSumNY rebuilt.
void OneMenNY(NdflSource& source, int lastMonth, int firstMonth, Money& accruals,
              Money& withholdings);

}  // namespace melta
