#pragma once
// The rows the condition dialogs choose from: the person cards (SPIS.DBF; key SURNAME, shown
// SURNAME, NAME, PATRON, TAB_N; its current row is the current card) and the departments
// (SHOP.DBF; key KOD, shown NAME). The owner of the data module registers them once its tables
// are open; without them the combos are empty and the current card is record 1.

#include "platform/ui/LookupSource.h"

#include <QDate>

namespace melta {

struct ConditionSources {
    ui::LookupSource* persons = nullptr;
    ui::LookupSource* shops = nullptr;
};

void SetConditionSources(const ConditionSources& sources);
const ConditionSources& CurrentConditionSources();

// Day numbers of dates as MELTA.INI keeps them: days from 30 December 1899 (day 0).
int DateToDayNumber(const QDate& date);
QDate DayNumberToDate(int days);

}  // namespace melta
