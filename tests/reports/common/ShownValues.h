#pragma once
// What a preview showed of the named report variables, read while it is up: the variables as
// the builder left them for the file writers, the texts of the objects of those names on the
// prepared pages (only names found there), and the page count. Left to callers: which report
// is shown (the form's own, or RunReport() of the running plan).

#include <QMap>
#include <QString>
#include <QStringList>

namespace melta::report {
class PreparedReport;
class Report;
}  // namespace melta::report

namespace melta::test {

struct ShownValues {
    QMap<QString, QString> variables;
    QMap<QString, QString> memos;
    int pages = 0;

    // Replaces what was read before with what report shows now (and keeps its pictures).
    void read(report::Report& report, const QStringList& names);
};

// With MELTA_FORM_PNG naming a folder, the visible pages as shown (96 per inch) go there as
// <name>_<page>.png, to be looked at; otherwise nothing.
void KeepPagePictures(const report::PreparedReport& prepared, const QString& name);

}  // namespace melta::test
