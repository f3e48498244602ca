#include "ShownValues.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"

namespace melta::test {

void ShownValues::read(report::Report& report, const QStringList& names) {
    const report::PreparedReport& prepared = report.prepared();
    variables.clear();
    memos.clear();
    for (const QString& n : names) {
        variables.insert(n, report.variables().text(n));
        if (prepared.find(n).page >= 0) {
            memos.insert(n, prepared.value(n));
        }
    }
    pages = prepared.pageCount();
}

}  // namespace melta::test
