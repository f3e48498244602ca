#pragma once
// The ESN declaration (form 1151046) as a tax-service file. Reads the prepared form, its
// report variables and the disabled persons of the context; the file name is asked about
// before anything is written.
#include "reports/taxfiles/TaxFileContext.h"

namespace melta {

// folder: the target folder, ending with a backslash. True when the file reached it.
bool WriteFileDeclEsn(TaxFileContext& context, const QString& folder);

}  // namespace melta
