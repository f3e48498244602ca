#pragma once
// Starting the other programs of the system from a window. For the report program and the
// pay-statement program: every table is closed and the window hidden, the child runs in the
// program folder with its arguments (program and arguments apart, never through a shell),
// the window system is answered every 100 ms while it runs but no input is taken, then the
// tables are reopened, the person list goes back to its card and the window is shown again.
// The viewer runs with the tables open and the window shown; when it is missing, switched off
// or cannot start, the report is shown in the program's own preview.
//
// Command lines (program in the program folder, the platform's executable suffix):
// | program            | file name             | arguments                            |
// |--------------------|-----------------------|--------------------------------------|
// | report program     | "Blank_0" + digit     | report key, record number of the card|
// | pay statements     | "Ml_Zor0" + digit     | report key, record number of the card|
// | report viewer      | "Viewrep"             | "ved.frp"                            |

#include <QString>
#include <QStringList>

class QWidget;

namespace melta {

namespace report {
class PreparedReport;
}

QString ReportProgramName();     // Blank_04
QString StatementProgramName();  // Ml_Zor04
QString ViewerProgramName();     // Viewrep

// The report program for the current card; false when it was not started.
bool RunOtchMain(QWidget* mainWindow, const QString& key);
// The report program (or, named, the pay-statement program) with the key and the card.
bool RunOtchForm(QWidget* window, const QString& key, const QString& program = ReportProgramName());
// Any program of the program folder on behalf of a window.
bool RunProgForm(QWidget* window, const QStringList& arguments, const QString& program);

// Shows a prepared report through the viewer when [Main] bFRView (default true) is on, else
// in the program's own preview; ShowOtchFRReestr is governed by [Main] bFRViewReestr (default
// false).
void ShowOtchFR(report::PreparedReport& report);
void ShowOtchFRReestr(report::PreparedReport& report);

// Shows a prepared report in the program's own preview, whatever the settings say.
void ShowInOwnPreview(report::PreparedReport& report);

// The program's own preview; tests may replace it.
using PreviewShower = void (*)(report::PreparedReport& report);
void SetPreviewShower(PreviewShower shower);

}  // namespace melta
