#pragma once
// The indicator sections of the two pension-fund forms (the advance-payment calculation and
// the declaration): they differ in the category line, the budget classification codes, the
// decimals of the tariffs and whether a missing mem cell is tolerated.
#include "reports/taxfiles/TaxFileWriter.h"

namespace melta {

// Sections 1 to 2.4, each closed by "###".
void WritePfrSections(TaxFileWriter& writer, bool declaration);

}  // namespace melta
