#pragma once
// The indicator sections of the two ESN forms (the advance-payment calculation and the
// declaration), which differ only in a few lines: the budget classification codes, the
// columns of line 130 of section 2.2 and what a category that cannot be read gives.
//
// A code is П + section (5 digits) + line (5) + column (2). Sections, in writing order:
//
// | section | lines                         | source                           | kind            |
// |---------|-------------------------------|----------------------------------|-----------------|
// | 00001   | 0001 category, 0010 OKATO;    | KatNp1+KatNp2, FIRMA OKATO;      | text, fixed     |
// |         | 4 blocks of 0020 budget code, | fb fs fm tm <r>01..15 cells      |                 |
// |         | 0030..0050 amounts            | joined                           |                 |
// | 00002   | 0100..0940, 1000, 1100..1300  | a b c d <n> (n 1..50, not 47)    | integer; 0700.. |
// |         |                               |                                  | 0940 after ","  |
// | 00021   | 010..050 (11 rows)            | base3..5<r>, srchisl14..16<r>    | integer         |
// | 00022   | 010..131                      | objects sv<rr><s><c>             | integer         |
// | 00023   | 010..080, columns 03..05      | mes summ cheliskl ... BaseMes<k> | integer         |
// | 00003   | 010..100 per disabled person  | the disabled-person list         | text, date, int |
// | 00031   | 110..150                      | sInvDoxGod ... sInvDoxMes3       | text            |
// | 00032   | 110..190, columns 03..05      | objects prav<c><r>               | int; 130 160    |
// |         |                               |                                  | 190 money       |
// | 00033   | 010 columns 02..04 per org    | objects org orinn orkpp <k>      | text cut 254/10/9|
#include "reports/taxfiles/TaxFileWriter.h"

namespace melta {

// Sections 1 to 3.3 and, when section 3.3 listed an organisation, the closing "###".
void WriteEsnSections(TaxFileWriter& writer, bool declaration);

// The section of monthly figures that every form carries (mes, summ, cheliskl, Sumiskl,
// BaseVkl, SredBase, kolmes, BaseMes 1 to 3) as lines 010 to 080 from firstColumn on.
void WriteMonthsSection(TaxFileWriter& writer, int section, int firstColumn);

}  // namespace melta
