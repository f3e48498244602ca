#pragma once
// The library routines that answer questions of the NDFL reports from the current
// person's income lines (ListDoxMes, as the last ListDoxBild left it), and the two that the
// calculation library exports to the report programs: the tax withheld in the previous year
// (NalYdPredGod) and the NDFL record of a person's months of work (RecManNDFL). "Income
// line" below means a line of an income row (YesDox); deduction lines are not counted.

#include "core/LibRecords.h"
#include "core/NdflSource.h"

#include <vector>

namespace melta {

// Per month firstMonth..lastMonth, income minus deduction sums of the taxable income lines of
// the ordinary group; the other months are 0.
void ArrDoxNalog(int lastMonth, int firstMonth, TArr12& sums);

// True when a taxable income line with some income in the year has the group ("" ordinary).
bool IsGroupDox(const QString& group);

// One item of ListSumKod: the income code and two year totals.
struct TSumKodItem {
    ShortString<4> Kod;
    Money Sum1;
    Money Sum2;
};
// The year total of every income line added to the item of its code, in the first total
// when `firstColumn`, else in the second; a new code gets a new item.
void ListSumKod(bool firstColumn, std::vector<TSumKodItem>& list);

// With mode 1, the tax withheld in the previous year and carried into this one (the month-0
// row of MES), each of its three amounts in whole roubles; 0 otherwise.
Money NalYdPredGod(NdflSource& source, int mode);

// The NDFL record of the current person for the months first..last, narrowed to the months
// from hiring to the last income.
void RecManNDFL(NdflSource& source, int firstMonth, int lastMonth, TRecOneMesNDFL& record);

}  // namespace melta
