#pragma once
// The FSS-4 calculation ("FSS", run inside ReportFss4Wrap): the library's FSS dialog, the
// persons of SPIS.DBF under [Main] sFilSpis summed by Fss4Sums, the template frRepFSS with
// the typed values of Work\FSS4.DBF, saved as <program folder>ved.frp. A saved report larger
// than 64 000 bytes goes to Viewrep (when [Main] bFrView), else to the program's own preview,
// where typed expense lines are totalled on each rebuild. "Отмена" in the loop shows nothing.

#include <QString>

namespace melta::report {
class Template;
}

namespace melta {

// The template of the report; false with a message.
bool LoadFss4Template(report::Template& tmpl, QString* error);

void ReportFss4();

}  // namespace melta
