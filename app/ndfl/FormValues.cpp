#include "app/ndfl/FormValues.h"

#include "platform/report/Report.h"

namespace melta {

void ApplyFormValues(const FormValues& values, report::Report& report) {
    for (auto it = values.vars.cbegin(); it != values.vars.cend(); ++it) {
        report.variables().set(it.key(), it.value());
        // A name that begins with a digit cannot stand in an expression: its cell is the memo
        // "Var" + name.
        if (!it.key().isEmpty() && it.key()[0].isDigit())
            report.tmpl().setMemoText(QStringLiteral("Var") + it.key(), it.value());
    }
    for (auto it = values.memos.cbegin(); it != values.memos.cend(); ++it)
        report.tmpl().setMemoText(it.key(), it.value());
}

}  // namespace melta
