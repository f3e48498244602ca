#pragma once
// What follows a change of a card's person key (surname, name, patronymic, personnel
// number): the person's DOXOD and MES rows move from the old key to the new one; a card that
// now shares its key with another card may be merged into that card. A merge deletes the
// edited card and gives the kept card the edited card's rows: DOXOD and MES by the key, and
// the rows of YDER, STAJ, MES_ESN, INVAL and EXT_SPIS by UNIC, except a row of the tables
// that hold one per person (INVAL, EXT_SPIS) or per month (MES_ESN) that the kept card has
// already. Table errors pass to the caller.

#include <QString>

#include <functional>

namespace melta {

class TSpisDModule;

namespace xbase {
class Table;
}

// The person key of the current card: SURNAME, NAME, PATRON and TAB_N padded to their widths.
QString CardKey(const xbase::Table& spis);

// The question of a merge; true for Yes.
using MergeQuestion = std::function<bool()>;
// The question as the card asks it, in a message box.
bool AskMerge();

// The current card of SPIS.DBF has the new key; old key is the one it had. False when the
// user refused a merge (nothing is moved then). A card just added has no rows of its own:
// with ownRows false the rows of the old (blank) key, which are other blank cards', stay.
bool MergeKart(TSpisDModule& module, const QString& newKey, const QString& oldKey,
               const MergeQuestion& question = AskMerge, bool ownRows = true);

}  // namespace melta
