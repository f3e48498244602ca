#pragma once
// Installs the entries of the PFR forms into the key dispatch (ReportEntries.h):
// "ReportAvPf", "ReportAvPfN" and "ReportDeclPf" (called by RunDeclPf). The program's start
// calls it once.

namespace melta {

void InstallPfrEntries();

}  // namespace melta
