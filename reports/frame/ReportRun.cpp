/*
 * Keeps one run's two pointers in file-local variables, so SetRun replaces both together and the
 * getters never take ownership.
 */
#include "reports/frame/ReportRun.h"

namespace melta {
namespace {

report::Report* runReport = nullptr;
xbase::Table* runFirma = nullptr;

}  // namespace

report::Report* RunReport() {
    return runReport;
}

xbase::Table* RunFirma() {
    return runFirma;
}

void SetRun(report::Report* report, xbase::Table* firma) {
    runReport = report;
    runFirma = firma;
}

}  // namespace melta
