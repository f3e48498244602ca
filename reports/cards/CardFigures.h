#pragma once
// The figures of the ESN cards: the thirty kinds of a card line made of the amounts of one
// ESN month record, the report variables "Arr_" + kind + "Mes_" + n / "God_" + n they become,
// the year-to-date blanking of a person's card, the nine kinds of the card by taxation regime
// and FillCardArrays of the summary card. Pure functions of the record: no table, no library.
//
// The arithmetic runs in floating point on the amounts in ten-thousandths; a value becomes
// text with two decimals (Money::toString, whose header states its half rule), and a text of
// exactly "0.00" is stored as the empty text.

#include "core/LibRecords.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace melta {

using CardSink = std::function<void(const QString& name, const QString& value)>;

enum class CardLine { Month, Year };  // "за месяц" (Mes) and "с нач. года" (God)

// The thirty kinds in the order they are set (Vsego, NoMin, ... LgotArm).
const QStringList& CardKinds();

// The value of each kind of one line, in ten-thousandths; nullopt for the rate kinds, which
// are always empty. roundSplit rounds IsBj and NBj to whole ten-thousandths (FillCardArrays).
std::array<std::optional<long double>, 30> CardKindValues(const TRecOneMesESN& r, CardLine line,
                                                          bool roundSplit = false);

// The stored text of a value: the amount in roubles with two decimals, empty for "0.00".
QString CardValueText(long double tenThousandths);

// "Arr_" + kind + "Mes_" + n or "Arr_" + kind + "God_" + n.
QString CardVariableName(const QString& kind, CardLine line, int n);

// The sixty variables of row n of the individual card from the record of its month; with
// blankYear (the month after the person's last income month) every God variable is empty.
void SetCardRow(const CardSink& sink, const TRecOneMesESN& r, int n, bool blankYear);

// The 720 variables of the individual card from the records of its twelve months (the record
// of month m filled for last month m); the God variables of the months after lastIncomeMonth
// (MesLastDox) are empty.
void SetCardMonths(const CardSink& sink, const std::array<TRecOneMesESN, 12>& months,
                   int lastIncomeMonth);

// The 720 variables of the summary card from twelve records, January first; never blanks.
void FillCardArrays(const CardSink& sink, const std::array<TRecOneMesESN, 12>& months);

// The card by taxation regime: row index m + 13 (section - 1) of section 1..3, month 1..12.
int RegimeRowIndex(int section, int month);
// The nine kinds of that card (Vsego, NoMin, NoObl, BaseESN, StStr, StNak, NPf, NPfStr,
// NPfNak).
const QStringList& RegimeKinds();
// The eighteen variables of one row of a section; blankYear as for SetCardRow.
void SetRegimeRow(const CardSink& sink, const TRecOneMesESN& r, int section, int month,
                  bool blankYear);
// Razdel and the rows of one section from the person's twelve month records; with
// tipKartEsn ([ESN] iTipKartESN) below 1 sections 1 and 3 are suppressed and come out empty.
void SetRegimeSection(const CardSink& sink, int section,
                      const std::array<TRecOneMesESN, 12>& months, int lastIncomeMonth,
                      int tipKartEsn);

// The section titles "Раздел 1. ..." to "Раздел 3. ...".
QString RegimeSectionTitle(int section);

}  // namespace melta
