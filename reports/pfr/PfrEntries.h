#pragma once
// Installs the entries of the PFR forms into the key dispatch (ReportEntries.h):
// "ReportAvPf", "ReportAvPfN", "ReportDeclPf" (called by RunDeclPf) and "ReportSzv4A". The
// program's start calls it once.

#include <functional>

namespace melta {

void InstallPfrEntries();

// An entry's frame: the report program's title and help, the library's data modules made
// (the library tells the user when it cannot) and freed again whatever the body throws.
void RunLibraryEntry(const std::function<void()>& body);

}  // namespace melta
