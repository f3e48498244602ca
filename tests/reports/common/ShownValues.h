#pragma once
// What a preview showed of the named report variables, read while it is up: the variables as
// the builder left them for the file writers, the texts of the objects of those names on the
// prepared pages (only names found there), and the page count. Left to callers: which report
// is shown (the form's own, or RunReport() of the running plan).

#include <QMap>
#include <QString>
#include <QStringList>

namespace melta::report {
class Report;
}  // namespace melta::report

namespace melta::test {

struct ShownValues {
    QMap<QString, QString> variables;
    QMap<QString, QString> memos;
    int pages = 0;

    // Replaces what was read before with what report shows now.
    void read(report::Report& report, const QStringList& names);
};

}  // namespace melta::test
