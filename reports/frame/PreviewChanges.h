#pragma once
// The report program's changes of the preview: a click on a yellow or aqua cell asks its
// value (TForm2), stores it (yellow: the form's kept table, aqua: AV_ALL.dbf), applies it to
// the template and closes the preview so that the plan prepares the report again; the print
// button of an editable form closes the preview so that the plan prepares it once more for
// the printer, with the optional pages of the form and without highlight colours, and prints.
//
// The object keeps pointers to the report and its template, owns neither, and reports a
// table failure through failure() instead of throwing out of the window's event loop.

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportObject.h"

#include <QString>

namespace melta::report {
class PreviewWindow;
class Report;
class Template;
}  // namespace melta::report

namespace melta {

inline constexpr report::Bgr kEditedCell = 0x0000FF;  // red: the cell being edited

// The object as it goes to paper: no fill, and for the ESN declaration no coloured text.
void DropHighlight(report::ReportObject& object, bool declEsn);

// The optional sheets of the forms that have them (pages counted from 0): frAV_ESN 1, 2 and
// 12, 13; frAV_PF 1, 2; frDecl_ESN 10, 11, after bPageRuk, bPageBuh and bPageInval.
void SetPrintedPages(report::Template& tmpl, const QString& templateName);

// True when an editable form or the FSS-4 report is built (its print goes through the plan).
bool PrintGoesThroughPlan();

class PreviewChanges {
public:
    PreviewChanges(report::Report& report, QString templateName);

    // Binds the click, print and help buttons of a preview about to be shown.
    void attach(report::PreviewWindow& preview);
    // The click on an object of the prepared page.
    void objectClicked(report::PreviewWindow& preview, report::ObjectRef ref);
    // The print button.
    void printPressed(report::PreviewWindow& preview);

    bool printRequested() const { return printRequested_; }
    void clearPrintRequest() { printRequested_ = false; }
    const QString& failure() const { return failure_; }

private:
    void storeValue(const QString& text);

    report::Report& report_;
    QString templateName_;
    bool printRequested_ = false;
    QString failure_;
    // The edit in progress.
    bool cellKept_ = false;
    QString cellName_;
    report::Bgr cellColor_ = report::kNoColor;
};

}  // namespace melta
