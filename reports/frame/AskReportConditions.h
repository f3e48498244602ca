#pragma once
// The report conditions of a form: TFormYslov with the groups the form shows, filled from
// MELTA.INI, over a data module of its own with SHOP and SPIS open. True when closed with
// "ОК" (the dialog has then written its choices); cancelled, nothing is written.

namespace melta {

bool AskReportConditions(bool showPeriod, bool showFileNumber, bool showFormVariant, bool showSort,
                         bool showRegression);

}  // namespace melta
