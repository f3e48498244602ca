#include "app/ndfl/FormValues.h"

#include "platform/report/Report.h"

namespace melta {

void ApplyFormValues(const FormValues& values, report::Report& report) {
    for (auto it = values.vars.cbegin(); it != values.vars.cend(); ++it)
        report.variables().set(it.key(), it.value());
    for (auto it = values.memos.cbegin(); it != values.memos.cend(); ++it)
        report.tmpl().setMemoText(it.key(), it.value());
}

}  // namespace melta
