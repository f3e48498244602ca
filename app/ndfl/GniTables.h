#pragma once
// What the NDFL forms of the tax inspectorate read from the working tables: the requisites
// row of FIRMA.DBF, the fields of the current person card, and the person's NDFL figures
// over the months the person worked within a range (built through the income tax
// calculation, which leaves its income lists describing this person).

#include "app/ndfl/GniFormat.h"
#include "core/NdflSource.h"

namespace melta {

namespace xbase {
class Table;
}

GniFirma ReadGniFirma(const xbase::Table& firma);
GniCard ReadGniCard(const xbase::Table& spis);

// first = max(startMonth, the first month of work, 1); last = min(lastMonth, the last month
// with an income). The carry-over is NalYdPredGod with startMonth (non-zero only for 1).
GniFigures CollectGniFigures(NdflSource& source, int startMonth, int lastMonth);

// The figures of the certificate and the tax card: the months from the first month of work
// (at least 1) to min(lastMonth, the last month with an income), through OneMenAllMes, which
// also makes sure the person has a MES row of the last month.
GniFigures CollectYearFigures(NdflSource& source, int lastMonth);

}  // namespace melta
