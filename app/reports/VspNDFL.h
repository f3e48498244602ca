#pragma once
// The auxiliary NDFL reports over the chosen persons: "Вспомогательный отчет по НДФЛ"
// (VspomNDFL: incomes, deductions, bases and the three taxes) and "Вспомогательный отчет
// исчисленный и удержанный налог" (VspomNalogi: the debts of each person for the tax at the
// basic rate and on dividends). Both are templates over the person table whose rows get the
// report variables of their person here; amounts are numbers, the templates format them.

#include "core/LibRecords.h"
#include "platform/text/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace melta {

class TSpisDModule;

// The card fields the reports print.
struct VspCard {
    QString tabN, surname, name, patron;
    QDate datBorn;
    bool man = true;
    bool vziskGni = false;  // VZISK_GNI: the debt is passed to the tax inspectorate
};

enum class VspReport { VspomNDFL, VspomNalogi };

using VspVars = std::vector<std::pair<QString, QVariant>>;

// The variables of one person; carried is NalYdPredGod with mode 1 (the previous year's tax
// carried into this one).
VspVars VspPersonVars(VspReport report, const VspCard& card, const TRecOneMesNDFL& r,
                      Money carried);
// Every variable of the report cleared (texts empty, amounts 0), as for an empty list.
VspVars VspEmptyVars(VspReport report);

// "1 по 12 месяц 2004 года".
QString VspPeriod(int startMonth, int lastMonth, const QString& year);

// The menu task: the conditions dialog, then the report over the stored person filter,
// shown through ShowOtchFR; "Отмена" of the progress window stops it and shows nothing.
void VspNDFLBild(TSpisDModule& module, VspReport report);

}  // namespace melta
