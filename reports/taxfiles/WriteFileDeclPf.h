#pragma once
// The pension-fund contributions declaration (form 1151065) as a
// tax-service file. Reads the prepared form and its report variables; the file name is asked
// about once the whole text is composed.
#include "reports/taxfiles/TaxFileContext.h"

namespace melta {

// folder: the target folder, ending with a backslash. True when the file reached it.
bool WriteFileDeclPf(TaxFileContext& context, const QString& folder);

}  // namespace melta
