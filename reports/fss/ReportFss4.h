#pragma once
// The FSS-4 calculation ("FSS", run inside ReportFss4Wrap): the library's FSS dialog, the
// persons of SPIS.DBF under [Main] sFilSpis summed by Fss4Figures, the template frRepFSS with
// the typed values of Work\FSS4.DBF, saved as <program folder>ved.frp by the frame's
// ShowPreparedReport. A saved report larger than 64 000 bytes goes to Viewrep ("ved.frp
// Work\ FSS4.dbf", waited for) when [Main] bFrView, else to the program's own preview with
// the grid set again; a Viewrep that cannot start gives the system's message and the own
// preview without that step. The own preview (FSS4.DBF, then AV_ALL.dbf applied) is shown
// again after each typed value, with the typed expense lines totalled by the rule of that
// preview (Fss4ExpenseTotals), and once more for the printer without highlight colours.
// "Отмена" in the loop shows and saves nothing.
//
// Errors other than a viewer that cannot start (a missing value table, a failed preparation
// or store) leave as exceptions; everything the run made is freed on the way out.

#include <QString>

namespace melta::report {
class Template;
}

namespace melta {

// The template of the report; false with a message.
bool LoadFss4Template(report::Template& tmpl, QString* error);

void ReportFss4();

// Installs "ReportFss4" (called by ReportFss4Wrap) into the key dispatch (ReportEntries.h).
// The program's start calls it once.
void InstallFss4Entries();

}  // namespace melta
