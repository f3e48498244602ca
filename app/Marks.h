#pragma once
// The marks of the person cards: INSERT of SPIS.DBF equals 1 on a marked card. One card
// flips; the walks set, clear or invert every card from the first in the list's order and
// leave the cursor at the end of the list. Asking the user first is the caller's.

namespace melta {

namespace xbase {
class Table;
}

enum class MarkWalk { SetAll, ClearAll, InvertAll };

// The current card's mark flipped and posted; nothing at the end of the list.
void Ins(xbase::Table& spis);
void MarkAllCards(xbase::Table& spis, MarkWalk walk);
bool IsMarked(const xbase::Table& spis);

}  // namespace melta
