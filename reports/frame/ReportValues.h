#pragma once
// How the forms hand their figures to a template: report variables by name (matched without
// regard to case), a zero sum as the empty text so that the form shows a blank, and the text
// of a named memo replaced as one literal line.

#include "platform/text/Money.h"

#include <QString>

#include <cstdint>

namespace melta::report {
class Report;
}

namespace melta {

// Whole roubles as text; the empty text for 0.
QString SumText(std::int64_t roubles);
// The variable := SumText(roubles).
void SetSumVariable(report::Report& report, const QString& name, std::int64_t roubles);
// The variable := SumText(CurrToRub(amount)).
void SetMoneyVariable(report::Report& report, const QString& name, Money amount);
// The memo's text := text, printed as it stands; false when the template has no such memo.
bool SetMemoText(report::Report& report, const QString& name, const QString& text);

}  // namespace melta
