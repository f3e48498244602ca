#pragma once
// The working set of tables of the main program: both data modules' tables opened and closed
// together (around a child program, at start and end), the reference books reopened read-only
// with their index files, the own lists and the classifier, deleting every index file so the
// next opens rebuild them, and the ESN rates of the four scales. DataModuleTables is the
// launcher's view of the two modules (WorkingTables). Failures are the engine's XbaseError;
// the caller's window reports them.

#include "core/WorkingTables.h"
#include "platform/text/Money.h"

#include <QString>

namespace melta {

class TSpisDModule;
class TDModSprav;

namespace xbase {
class Table;
}

struct DataModules {
    TSpisDModule* spis = nullptr;
    TDModSprav* sprav = nullptr;
};

// Sets DOXOD, YDER, MES, FIRMA, DOXGR, YDGR, VICH, SHOP, the own settlement and street lists
// and INVAL to the flag in that order; then, whatever the flag, reopens the books
// (OpenSprNtx) and opens STAJ.DBF; last sets SPIS.DBF to the flag.
void OpenAllBase(const DataModules& modules, bool open);
// Reopens read-only DOCS, TYPES, STATE, VID_DOX, VID_SKID, VID_VICH and VID_VPL with those of
// their index files that exist.
void OpenSprNtx(const DataModules& modules);
// The classifier's settlements, streets, districts and regions.
void OpenKladr(TDModSprav& sprav, bool open);
void CloseAllApTable(TSpisDModule& spis);
void CloseAllApTable(TDModSprav& sprav);
// Closes the table's indexes and attaches each named file (system names) that exists.
void ReattachNtx(xbase::Table& table, const QString& index1, const QString& index2 = {},
                 const QString& index3 = {});
// Deletes every "*.ntx" of the year folder, work\, tabl\ and ank\; the classifier's stay.
// Returns the number of files that could not be removed.
int DelAllNtx();
// The PROC of the first row of the scales "00", "03", "02" and "01" of TESN.DBF, in that
// order; TESN is closed again when it was closed before.
void StavkiESN(TSpisDModule& spis, Money& rate00, Money& rate03, Money& rate02, Money& rate01);

class DataModuleTables : public WorkingTables {
public:
    explicit DataModuleTables(DataModules modules) : modules_(modules) {}
    void closeAll() override;
    void reopen() override;
    std::uint32_t currentCard() const override;
    void goToCard(std::uint32_t recNo) override;

private:
    DataModules modules_;
};

}  // namespace melta
