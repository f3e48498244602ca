#pragma once
// The key SZV4A: the annual individual records SZV-4 of the chosen persons, as one pack. The
// conditions dialog, the person walk that writes the records to tmp.txt in the first pass of
// the report, the printed pack (cover ADV-6-1, SZV-4-1 or SZV-4-2, the name list) in the
// preview, and, when the user agrees, the exchange file and the file-written dialog.

namespace melta::report {
class Template;
}

class QString;

namespace melta {

bool ReportSzv4A();

// The pack's template RepPF from the program's resources.
bool LoadRepPFTemplate(report::Template& tmpl, QString* error);

// The documents of a pack that the cover counts: one SZV-4-1 per person; SZV-4-2 sheets of
// ten rows, with a new sheet after a full last one; none without persons.
int Szv4CoverDocs(int forma, int persons);

}  // namespace melta
