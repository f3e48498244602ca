#pragma once
// The check of the year's NDFL amounts of one person (the current card of SPIS.DBF): the
// codes and sums of the income and deduction lines, the limits of the standard deductions,
// the year totals and the computed and withheld tax against the rates of the reporting year.
// Each remark is a ">>>" line of the protocol file when one is open; the trailer names the
// person key. Table errors pass to the caller.

namespace melta {

class TSpisDModule;

// True when the amounts have remarks.
bool CheckNdflKart(TSpisDModule& module);

}  // namespace melta
