#pragma once
// The library's own state beside the core globals: the start at load (program folder of the
// host, settings, year, collation), the reference module made on demand, and the guard
// that keeps every failure inside an export. The working-table module is the core's
// SpisDModule, in the library's own copy.

#include <QString>

#include <exception>
#include <utility>

namespace melta {

class TDModSprav;
class TSpisDModule;

namespace calclib {

// sPathProg := programFolder + "/", ProgIni on its MELTA.INI, sOtchGod := [Main] OtchGod
// (default 5) + 1998; the collation handed to the library's table engine.
void StartLibrary(const QString& programFolder);

// [Main] OtchGod (the default when missing or out of range) + 1998, as text.
QString YearOfSettings(int defaultOffset);

// The library's working-table module; throws XbaseError when it was not created.
TSpisDModule& Module();
// The reference module, created on first use; ExistingDModSprav is null before that.
TDModSprav& DModSprav();
TDModSprav* ExistingDModSprav();
void FreeDModSprav();

// Runs body; any exception gives fallback instead.
template <typename Result, typename Body>
Result Guarded(Result fallback, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return fallback;
    }
}
template <typename Body>
void Guarded(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}

}  // namespace calclib
}  // namespace melta
