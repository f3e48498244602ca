#pragma once
// The jobs before 2002 of one card as the SZV-K records take them: the rows of work\RAB.DBF
// by job number, each with its periods of work\STAJ.DBF (keyed by the job's UNI_RAB in UNIC,
// as the periods index staj_k.ntx orders them) by their begin.

#include "reports/pfr/SzvkRecords.h"

namespace melta::xbase {
class Table;
}

namespace melta {

std::vector<SzvkJob> SzvkJobsOf(xbase::Table& rab, xbase::Table& staj, const QString& unic);

}  // namespace melta
