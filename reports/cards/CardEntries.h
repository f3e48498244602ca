#pragma once
// Installs the entries of the statements, pay slips and ESN cards (ReportVspom,
// ReportVspomNdfl, ReportVspomNalogi, ReportKvitok, ReportKartEsn, ReportKartEsnVm,
// ReportKartEsnAll) into the key dispatch (ReportEntries.h). The program's start calls it once.

namespace melta {

void InstallCardEntries();

}  // namespace melta
