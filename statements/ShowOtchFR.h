#pragma once
// Showing a prepared report of the pay-statement program. With Viewrep in the program folder
// and [Main] bFRView (default true) on, the pages are saved as ved.frp in the program folder
// (an older file replaced) and "Viewrep ved.frp" runs there, waited for. When the file cannot
// be written or the viewer cannot be started, the user is asked "Сбой при вызове модуля
// Viewrep.exe. Вызвать процедуру просмотра отчета?" and "Да" shows the program's own
// preview. Without the viewer, or with bFRView off, the own preview shows the pages at once.
// The report is never prepared again for showing.
//
// The own preview exports CSV with ";" and RTF stretched 1.3 times across, nothing else.

#include <functional>

namespace melta::report {
class PreparedReport;
}

namespace melta {

enum class PreviewKind { Statement, Payslip };

void ShowOtchFR(report::PreparedReport& report);
// The own preview, modal.
void ShowOwnPreview(report::PreparedReport& report, PreviewKind kind = PreviewKind::Statement);

// Tests replace the own preview; an empty function puts the window back.
using OwnPreview = std::function<void(report::PreparedReport& report, PreviewKind kind)>;
void SetOwnPreview(OwnPreview preview);

}  // namespace melta
