#pragma once
// The plan that every person-by-person report of the program follows:
//
//  1. help file and title; the form's flag (bOtchESN, ...) set for an editable form;
//  2. the library attached (MeltaDataModCreat); when it cannot open the tables it has told
//     the user, and the run ends without a report;
//  3. the aqua values of the last run dropped (ClearTypedValues), for the forms that use them;
//  4. the report conditions (AskReportConditions); cancelled, the run ends and MELTA.INI is
//     left as it was;
//  5. the persons of SPIS.DBF under [Main] sFilSpis (a text not of the dialogs' forms is
//     refused with its message and the run ends without a report), with a progress bar whose
//     maximum is the
//     number of all rows of the table; once per person the window system runs, "Отмена" ends
//     the run with nothing shown, and the library is put on the person; a person it cannot
//     select is skipped and named to the user after the loop;
//  6. the form's variables, then the typed values (kept table, then AV_ALL.dbf);
//  7. prepare and preview, again after each cell edit and once more for the printer;
//  8. the electronic-file dialog, once per editable form built in this run;
//  9. the library detached and the form's flag cleared, whatever happened before.
//
// An entry that has attached the library and asked the conditions itself passes
// conditionsConfirmed: the plan then skips steps 2 and 4, goes on with bYslovOk as that entry
// left it (attaching again would clear it and the chosen persons) and leaves the detaching to
// the entry.
//
// A failure of steps 6 to 8 is reported once as "Ошибка при построении отчета.".

#include "reports/frame/PreviewLoop.h"
#include "reports/frame/ReportForm.h"

#include <QList>
#include <QStringList>

namespace melta {

// preparations and previews (PreviewLoopCounts): each preparation and showing of the form.
struct PlanResult : PreviewLoopCounts {
    bool libraryOpened = false;
    bool conditionsAccepted = false;
    int progressMaximum = 0;
    QList<int> visited;   // record numbers handed to the form, in loop order
    QStringList skipped;  // persons the library could not select
    bool cancelled = false;
    bool failed = false;  // "Ошибка при построении отчета." was shown
    bool filterRefused = false;  // the stored person filter was refused
};

struct PlanOptions {
    bool conditionsConfirmed = false;  // library attached, bYslovOk holds the user's answer
};

PlanResult RunReportPlan(ReportForm& form, const PlanOptions& options = {});

}  // namespace melta
