#pragma once
// The check of the organisation's requisites in FIRMA.DBF: taxpayer number and KPP, tax
// office and OKATO codes, name, PFR registration number, the accountant, and the reporting
// year against the version. Each remark is a ">>>" line of the protocol file (when one is
// open); the result says whether there were remarks.

namespace melta {

namespace xbase {
class Table;
}

// True when the requisites row (the current row of firma) has remarks.
bool CheckFirma(const xbase::Table& firma);

}  // namespace melta
