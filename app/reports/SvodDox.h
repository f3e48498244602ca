#pragma once
// "Справка по видам дохода" ("Свод по видам дохода" in the menu): the year totals of every
// income code over the chosen persons, main-place workers and others apart, with their sum;
// codes in ascending text order, each with its NAME in VID_DOX.DBF (empty for a code the book
// lacks). Lines are 74 characters between the rules of 70 that the report draws.

#include "core/M_LibNdfl.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace melta {

class TSpisDModule;

// Orders two income codes by plain text comparison.
bool SvodDoxCompare(const TSumKodItem& a, const TSumKodItem& b);

// Every line of the report from the code list (sorted here) and the names of the codes.
QStringList SvodDoxLines(std::vector<TSumKodItem> codes, const QHash<QString, QString>& names,
                         int firstMonth, int lastMonth, const QString& year, const QDate& date);

// The code list over the persons of CurFilSpis.
std::vector<TSumKodItem> SvodDoxData(TSpisDModule& module);

// The conditions dialog, then the report into the open protocol; false when cancelled.
bool SvodDoxBild(TSpisDModule& module);

}  // namespace melta
