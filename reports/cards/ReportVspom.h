#pragma once
// The ESN per-person statement, key VSPOM ("Вспомогательный отчет по ЕСН"): the conditions
// with the period and the sort choice, the persons of [Main] sFilSpis in name order
// (template Vspom) or by the federal-budget base, largest first, with the regression marker
// (template vspomesn; the list is built with a progress window whose "Отмена" ends the run
// showing nothing). The prepared statement is saved as vspom.frp; a statement of more than
// one page goes to Viewrep when [Main] bFrView holds, any other, or one whose viewer cannot
// start, to the own preview. (The gate of the original format, 100 blocks of 128 bytes, let
// a one-page statement show in place; our prepared file holds a page in more bytes, so the
// gate counts the pages.) A failure shows "Ошибка при построении отчета."
// and the library is detached on every way out.

namespace melta {

// True when the conditions were confirmed and the statement did not fail.
bool ReportVspom();

// The pages above which the saved statement goes to the viewer.
inline constexpr int kVspomViewerAbovePages = 1;

}  // namespace melta
