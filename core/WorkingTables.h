#pragma once
// What starting another program needs of the working set of tables: close them all (the
// child sees the files free), open them again afterwards, and the card the person list
// stands on, to come back to it. The data modules implement it; the launcher registers none
// by itself, and with none registered it starts programs without touching tables.

#include <cstdint>

namespace melta {

class WorkingTables {
public:
    virtual ~WorkingTables() = default;
    virtual void closeAll() = 0;                     // CloseAllApTable of both data modules
    virtual void reopen() = 0;                       // OpenAllBase(true); may throw XbaseError
    virtual std::uint32_t currentCard() const = 0;   // record number in SPIS.DBF, 0 for none
    virtual void goToCard(std::uint32_t recNo) = 0;  // back to a card after reopening
};

void SetWorkingTables(WorkingTables* tables);
WorkingTables* CurrentWorkingTables();

}  // namespace melta
