#pragma once
// "Удалить у всех все суммы за год": after two questions, MES.DBF and DOXOD.DBF of the year
// folder are deleted with every index file (the next start rebuilds the indexes and the
// reconciliation creates both tables anew, empty). The tables are locked first: a task or
// program that holds them refuses the deletion, and nothing is deleted then.

namespace melta {

class WorkingTables;

// True when the program is to end now (the deletion was attempted; what failed was told).
bool DelAllSum(WorkingTables& tables);

}  // namespace melta
