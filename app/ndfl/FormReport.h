#pragma once
// A report of the NDFL forms over the working tables: its own variables, the template loaded
// from the program's resources by name, and the data sets "frDBDataSetSpis" (the person
// cards, at their current row unless a band walks them) and "frDBDataSetFirma" (the
// requisites). The module's cursors must outlive it.

#include "platform/report/Report.h"
#include "platform/report/TableDataSet.h"

#include <functional>

namespace melta {

class TSpisDModule;

class FormReport {
public:
    explicit FormReport(TSpisDModule& module);
    FormReport(const FormReport&) = delete;
    FormReport& operator=(const FormReport&) = delete;

    // False with the reason in *error when the template cannot be loaded.
    bool load(const QString& templateName, QString* error);
    report::Report& report() { return report_; }

private:
    report::Variables variables_;
    report::Report report_;
    report::TableDataSet spis_;
    report::TableDataSet firma_;
};

// Runs a task of the forms; a table fault or an amount out of range ends it with its message
// told to the user.
void RunFormTask(const std::function<void()>& task);

}  // namespace melta
