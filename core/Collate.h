#pragma once
// Collate: the order in which the table engine compares the characters of text keys. It holds
// one weight per code of code page 866, chosen so that letters sort as their code-page 1251
// codes do (Latin before Cyrillic, Cyrillic alphabetical, Ё and ё before the other Cyrillic
// capitals and small letters). Every program, and the calculation library for its own copy
// of the engine, calls CollateInit once at load, before it opens any table.

#include "platform/xbase/Collation.h"

namespace melta {

// The 256 weights, indexed by the 866 code.
const xbase::CollationTable& CollateTable();

// Hands the weights to the table engine.
void CollateInit();

}  // namespace melta
