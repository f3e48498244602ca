#pragma once
// The ESN advance-payment calculation (form 1151050) as a tax-service file. Reads the
// prepared form, its report variables and the disabled persons of the context; the file name
// is asked about before anything is written.
#include "reports/taxfiles/TaxFileContext.h"

namespace melta {

// folder: the target folder, ending with a backslash. True when the file reached it.
bool WriteFileAvEsn(TaxFileContext& context, const QString& folder);

}  // namespace melta
