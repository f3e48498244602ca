#pragma once
// The indicator sections of the two pension-fund forms (the advance-payment calculation and
// the declaration): they differ in the category line, the budget classification codes, the
// decimals of the tariffs and whether a missing mem cell is tolerated.
//
// | section | lines                           | source                            | kind         |
// |---------|---------------------------------|-----------------------------------|--------------|
// | 00001   | 0001 category (declaration),    | "10"/"30", OKATO cut to 11;       | fixed, text  |
// |         | 0010; 2 blocks 0020..0050       | Str Nak <r>01..15 cells joined    |              |
// | 00002   | 0100..0440                      | a b c d e <n> (n 1..20)           | integer      |
// | 00021   | 010..019                        | objects mem<100+10s+c>            | integer      |
// | 00022   | <line><group digit>, 9 rows     | base novmen tarifStr SumStr       | tariffs      |
// |         | x groups 52 53 67 and total     | tarifNak SumNak chis <G><r>,      | money, rest  |
// |         |                                 | total s<name><r>                  | integer      |
// | 00023   | 010..041, columns 03, 04        | objects svod<r><s><c>             | integer      |
// | 00024   | 010..080, columns 04..06        | mes summ cheliskl ... BaseMes<k>  | integer      |
#include "reports/taxfiles/TaxFileWriter.h"

namespace melta {

// Sections 1 to 2.4, each closed by "###".
void WritePfrSections(TaxFileWriter& writer, bool declaration);

}  // namespace melta
