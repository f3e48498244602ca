#pragma once
// The library's own state beside the core globals: the start at load (program folder of the
// host, settings, year, collation), the reference module made on demand, and the wrapper
// that hands every failure of an export to the host as Ml04Error. The working-table module is the
// core's SpisDModule, in the library's own copy.

#include "calclib/Ml04_Dll.h"

#include <QString>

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

// The failures of one run, from MeltaDataModCreat to MeltaDataModDestroy: the first one's
// message is shown to the user, the later ones only travel to the host.
void StartRun();
// Shows message when it is the run's first failure.
void ShowFailureOnce(const QString& message);
// The engine's message of the exception being handled.
QString CurrentFailureMessage();
// Shows the failure once and throws it to the host as Ml04Error.
[[noreturn]] void Fail(const QString& message);

// Runs the body of an export: its result, or, on any failure, Ml04Error to the host with
// the engine's message, shown once for the run.
template <typename Body>
decltype(auto) Export(Body&& body) {
    try {
        return std::forward<Body>(body)();
    } catch (const Ml04Error&) {
        throw;
    } catch (...) {
        Fail(CurrentFailureMessage());
    }
}

}  // namespace calclib
}  // namespace melta
