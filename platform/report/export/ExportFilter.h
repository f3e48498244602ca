#pragma once
// An export filter writes a prepared report into one kind of file. Each filter has a
// description and a file mask ("Файл PDF (*.pdf)", "*.pdf") under which the preview offers it,
// and its own options as members. A filter exports the chosen pages (all visible pages when
// none are chosen); it reads the report and keeps nothing of it.

#include "platform/report/PreparedReport.h"

#include <QString>
#include <QVector>

namespace melta::report {

class ExportFilter {
public:
    virtual ~ExportFilter() = default;
    virtual QString description() const = 0;
    virtual QString mask() const = 0;
    // The extension of the mask with its dot: "*.xls" gives ".xls".
    QString extension() const { return mask().mid(1); }

    // False with a Russian message in *error when the file cannot be written.
    virtual bool exportReport(const PreparedReport& report, const QString& path,
                              QString* error) = 0;

    // Indexes of the pages to export; empty for every visible page.
    QVector<int> pages;

protected:
    QVector<int> pagesToExport(const PreparedReport& report) const;
    static QString cannotWrite(const QString& path);
};

}  // namespace melta::report
