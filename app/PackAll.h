#pragma once
// "Оптимизация расположения данных": the income rows of DOXOD and the month rows of MES that
// no card owns. A row whose person key has a card stays; a row of a name with no card at all
// is deleted; a row of a name whose card has another personnel number moves to that number,
// or is deleted when the card's number is empty. DOXOD and MES change together or not at all
// (RunStaged); progress runs 0..50 over DOXOD and 50..100 over MES.

#include <functional>

namespace melta {

class TSpisDModule;
class WorkingTables;

// Throws XbaseError (a refused lock among them); the tables are as they were then.
void PackAll(TSpisDModule& module, WorkingTables& tables, const std::function<void(int)>& progress);

}  // namespace melta
