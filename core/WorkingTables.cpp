/*
 * Keeps one process-wide pointer to the registered table set, null until set; ownership stays with
 * the caller.
 */
#include "core/WorkingTables.h"

namespace melta {
namespace {

WorkingTables*& current() {
    static WorkingTables* tables = nullptr;
    return tables;
}

}  // namespace

void SetWorkingTables(WorkingTables* tables) {
    current() = tables;
}
WorkingTables* CurrentWorkingTables() {
    return current();
}

}  // namespace melta
