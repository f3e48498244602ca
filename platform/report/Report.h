#pragma once
// A report: a template, the variables and data sets it reads, the events it raises, and the
// prepared pages it makes. Preparation walks the template's visible pages band by band:
// report title, page header and footer on every page, each master data band once per record
// of its data set with its headers, groups, details and footers, then the report summary.
// A template that asks for the total page count (doublePass, or TOTALPAGES in a memo or a
// script) is prepared twice. Variables keep what the first pass left in them, so what a
// handler gathers in the first pass is there to print in the final one; a counter that must
// start afresh is reset in onBeginDoc, which runs at the start of each pass, or counts only
// when isFinalPass() (FINALPASS in a script). Preparing again starts from the template afresh.
//
// A band that grows (stretch) and no longer fits is evaluated again on the new page, so its
// before-print handlers run twice for it; every other band is evaluated once.
//
// The report keeps pointers to its data sets and variables and owns neither. Events run on
// the caller's thread in the order of printing; a handler may change the object about to be
// printed (text, fill, font colour, visibility) and set variables.

#include "platform/report/Band.h"
#include "platform/report/DataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Template.h"
#include "platform/report/Variables.h"

#include <QHash>
#include <functional>

namespace melta::report {

class Report {
public:
    explicit Report(Variables* variables = &Variables::global());

    Template& tmpl() { return template_; }
    const Template& tmpl() const { return template_; }
    Variables& variables() { return *variables_; }

    // Data sets by name (without regard to case), as bands and [Name."FIELD"] refer to them.
    void addDataSet(const QString& name, DataSet* dataSet);
    void removeDataSet(const QString& name);
    DataSet* dataSet(const QString& name) const;

    std::function<void()> onBeginDoc;
    std::function<void(int pageNumber)> onBeginPage;  // 1-based
    std::function<void(const Band& band)> onBeginBand;
    std::function<void(ReportObject& object, const Band& band)> onBeforePrint;
    // Asked for a name that is neither special nor a variable; false when unknown.
    std::function<bool(const QString& name, QVariant* value)> onGetValue;

    // Prepares the pages; false with a Russian message in *error when the template or an
    // event fails (the prepared pages are then empty).
    bool prepare(QString* error);
    const PreparedReport& prepared() const { return prepared_; }
    PreparedReport& prepared() { return prepared_; }
    int pageCount() const { return prepared_.pageCount(); }

    // During preparation: 1 or 2, and whether this pass makes the pages that are kept.
    int pass() const { return pass_; }
    bool isFinalPass() const { return finalPass_; }

private:
    friend class Preparer;
    bool failed(const QString& message, QString* error);
    Template template_;
    Variables* variables_;
    QHash<QString, DataSet*> dataSets_;  // by upper-cased name
    PreparedReport prepared_;
    int pass_ = 0;
    bool finalPass_ = false;
};

}  // namespace melta::report
