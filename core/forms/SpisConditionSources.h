#pragma once
// The condition dialogs' rows taken from the working-table data module: the person cards of
// SPIS.DBF (key SURNAME; shown SURNAME, NAME, PATRON, TAB_N; choosing moves the module's
// person table) and the departments of SHOP.DBF (key KOD, shown NAME). Registered for the
// dialogs while the object lives; both tables must be open when it is made.

#include "core/forms/ConditionSources.h"
#include "platform/ui/TableLookupSource.h"

namespace melta {

class TSpisDModule;

class SpisConditionSources {
public:
    explicit SpisConditionSources(TSpisDModule& module);
    ~SpisConditionSources();
    SpisConditionSources(const SpisConditionSources&) = delete;
    SpisConditionSources& operator=(const SpisConditionSources&) = delete;
    void reload();

private:
    ui::TableLookupSource persons_;
    ui::TableLookupSource shops_;
};

}  // namespace melta
