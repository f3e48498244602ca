/*
 * Turns roubles into template text along one path: SetMoneyVariable converts to whole roubles,
 * SetSumVariable stores what SumText returns.
 */
#include "reports/frame/ReportValues.h"

#include "platform/report/Report.h"

namespace melta {

// 1500 gives "1500", -20 gives "-20", and 0 gives the empty text.
QString SumText(std::int64_t roubles) {
    return roubles == 0 ? QString() : QString::number(roubles);
}

void SetSumVariable(report::Report& report, const QString& name, std::int64_t roubles) {
    report.variables().set(name, SumText(roubles));
}

void SetMoneyVariable(report::Report& report, const QString& name, Money amount) {
    SetSumVariable(report, name, CurrToRub(amount));
}

bool SetMemoText(report::Report& report, const QString& name, const QString& text) {
    return report.tmpl().setMemoText(name, text);
}

}  // namespace melta
