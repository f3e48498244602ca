#pragma once
// The personal income tax of one person for a range of months of the reporting year
// (Tax Code, chapter 23). The income lines of DoxList are summed into the NDFL record
// TRecOneMesNDFL; its tax figures are then either read from the month rows of MES.DBF (the
// tax the user confirmed or typed) or, with bAutoNDFL, recalculated cumulatively: the tax
// of the year to date is rounded to whole roubles, halves up, and the tax of a period is
// the difference of two such year-to-date taxes.
//
// Ranges are given as (last, first), as the library passes them; a first month above the
// last gives zeros. The source's current card is the person; `key` names the person's rows.
// The calculation keeps no state beyond the lists of DoxList.

#include "core/DoxList.h"
#include "core/LibRecords.h"
#include "core/NdflSource.h"

#include <QDate>
#include <QString>

namespace melta {

// Clears the record and fills its income, deduction and base fields from ListDoxMes, and
// DivObl / DivMesObl from the month rows.
void SumListNdfl(NdflSource& source, const QString& key, int lastMonth, int firstMonth,
                 TRecOneMesNDFL& record);

// The tax of the base at the rate in whole roubles (halves up), minus `already`.
Money NalogBaseRate(int rate, Money base, Money already);

// The three taxes (basic, dividend, material benefit) of the three bases at the person's
// rates; true when they equal the computed taxes of `stored`.
struct NalogTriple {
    Money basic, dividend, benefit;
};
bool NalogByRates(const NdflRates& rates, bool rezident, const NalogTriple& bases,
                  const NalogTriple& already, NalogTriple& taxes, const MesRow& stored = {});

// DoxIs, NadIs, PriIs from DoxObl, DivObl, VigObl with nothing already counted.
void NalogOfRec(const NdflRates& rates, bool rezident, TRecOneMesNDFL& record);

// The six computed-tax fields of the record replaced by the cumulative recalculation from
// the first month of work.
void RecalcNalogMes(NdflSource& source, const QString& key, int lastMonth, int firstMonth,
                    TRecOneMesNDFL& record);

// The record of the period from the lists built before.
void OneMenNdflMes(NdflSource& source, const QString& key, int lastMonth, int firstMonth,
                   TRecOneMesNDFL& record);

// The whole calculation: lists from the first month of work to the last month, the record,
// and the person's MES row of the last month made when missing.
void OneMenAllMes(NdflSource& source, const QString& key, int lastMonth, int firstMonth,
                  TRecOneMesNDFL& record);

// The last month of the year with an income row for a person dismissed on dataOut (12 for
// one who has not left; the month of leaving when no income follows it).
int MesLastDox(NdflSource& source, const QString& key, const QDate& dataOut);

}  // namespace melta
