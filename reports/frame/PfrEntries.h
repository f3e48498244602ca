#pragma once
// Installs the entries of the PFR forms and of the FSS-4 report into the key dispatch
// (ReportEntries.h): "ReportAvPf", "ReportAvPfN", "ReportDeclPf" (called by RunDeclPf) and
// "ReportFss4" (called by ReportFss4Wrap). The program's start calls it once.

namespace melta {

void InstallPfrEntries();

}  // namespace melta
