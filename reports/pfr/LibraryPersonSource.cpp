/*
 * Passes each request to the calculation library's global functions, which use the library's
 * current person; only OneMenChisl also gets the record number.
 */
#include "reports/pfr/LibraryPersonSource.h"

#include "calclib/Ml04_Dll.h"

namespace melta {

TRecOneMesESN LibraryPersonSource::allMes(int last, int first) {
    TRecOneMesESN r{};
    ::InitRecOneMesESN(r);
    ::OneMenAllMesESN(last, first, r);
    return r;
}

void LibraryPersonSource::chisl(int first, TRecOneMesESN& r) {
    ::OneMenChisl(first, r, recNo_);
}

bool LibraryPersonSource::isMan() {
    return ::IsMan();
}

}  // namespace melta
