#pragma once
// The indicator sections of the two ESN forms (the advance-payment calculation and the
// declaration), which differ only in a few lines: the budget classification codes, the
// columns of line 130 of section 2.2 and what a category that cannot be read gives.
#include "reports/taxfiles/TaxFileWriter.h"

namespace melta {

// Sections 1 to 3.3 and, when section 3.3 listed an organisation, the closing "###".
void WriteEsnSections(TaxFileWriter& writer, bool declaration);

// The section of monthly figures that every form carries (mes, summ, cheliskl, Sumiskl,
// BaseVkl, SredBase, kolmes, BaseMes 1 to 3) as lines 010 to 080 from firstColumn on.
void WriteMonthsSection(TaxFileWriter& writer, int section, int firstColumn);

}  // namespace melta
