#pragma once
// Installs the entries of the PFR forms into the key dispatch (ReportEntries.h):
// "ReportAvPf", "ReportAvPfN", "ReportDeclPf" (called by RunDeclPf) and "ReportSzv4A". The
// program's start calls it once.

namespace melta {

void InstallPfrEntries();

}  // namespace melta
