#pragma once
// "Справка по выплатам, налогам и сборам": the year's incomes, taxes and contributions of
// the chosen persons in three columns, main-place workers ("Основные", L_MAIN), the others
// ("НЕ основные") and their sum ("По всем"). A row is "| ", the label padded with "." to 25
// characters, "|" and three cells of 11 characters each followed by "|" (64 in all); a zero
// cell is blank.
//
// The rows are numbered as the report names them (1..40). Per person the NDFL record and the
// ESN record of the months first..last are added into the person's column; the rows that are
// sums of other rows are formed again from the running totals.

#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace melta {

class TSpisDModule;

// The share of the accident-insurance tariff that payments to disabled persons do not bear:
// they pay 60 % of it. Source: the federal law on the accident-insurance tariffs for 2004
// (08.12.2003), art. 2, kept by the tariff laws of the years after it.
struct AccidentDisabledShare {
    int firstYear = 0;
    long double share = 0;
};
inline constexpr AccidentDisabledShare kAccidentDisabledShare{.firstYear = 2004, .share = 0.4L};

enum SpravVyplColumn { kColMain = 0, kColOther = 1, kColAll = 2 };
using SpravVyplLine = std::array<Money, 3>;
// Index = the row's number; index 0 is not used.
using SpravVyplRows = std::array<SpravVyplLine, 41>;

struct SpravVyplSettings {
    int year = 2004;
    int accidentTenths = 2;  // [FSS] iTTravm: the accident tariff in tenths of a percent
};

// Adds one person's records into the column (kColMain or kColOther) and forms the sum rows
// of that column again.
void SpravVyplAdd(SpravVyplRows& rows, SpravVyplColumn column, const TRecOneMesNDFL& ndfl,
                  const TRecOneMesESN& esn, const SpravVyplSettings& settings);
// After the last person: row 40 of both columns and the column "По всем".
void SpravVyplFinish(SpravVyplRows& rows);

// "| " + label + "|" + the three cells.
QString SpravVyplRow(const QString& label, const SpravVyplLine& row);

// Every line of the report.
QStringList SpravVyplLines(const SpravVyplRows& rows, int firstMonth, int lastMonth,
                           const QString& year, const QDate& date);

// The rows over the persons of CurFilSpis, each for its months within [Main] iStartMes ..
// iLastMes. The ESN tables are opened for the run and closed after it; the person filter is
// removed and the first card is current afterwards.
void SpravVyplData(TSpisDModule& module, SpravVyplRows& rows);

// The conditions dialog, then the report into the open protocol; false when cancelled.
bool SpravVyplBild(TSpisDModule& module);

}  // namespace melta
