#pragma once
// What a run of the report plan leaves to its file writers: from the preparation of the
// template until the electronic-file dialog has closed, the report the run built (its
// variables, template objects with the typed values, prepared pages) and FIRMA.DBF open on
// the organisation's row. Outside that span both are null. The plan owns both.

namespace melta::report {
class Report;
}
namespace melta::xbase {
class Table;
}

namespace melta {

report::Report* RunReport();
xbase::Table* RunFirma();

// Set and cleared by the plan.
void SetRun(report::Report* report, xbase::Table* firma);

}  // namespace melta
