#pragma once
// A temporary program folder for the data module's tests: the globals point at it, MELTA.INI
// lies in it, and tables are made in code from the field lists of core/data/structures.txt.

#include "platform/xbase/Expression.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace melta::test {

class WorkFolder {
public:
    explicit WorkFolder(const QString& year = QStringLiteral("2004"));
    ~WorkFolder();

    // The real path of a system name ("work\YEAR2004\SPIS.DBF") in this folder.
    QString path(const QString& name) const;
    bool exists(const QString& name) const;
    // An empty table at name with the fields of the structure named (its file name when
    // empty), e.g. createTable("work\STAJ.DBF").
    void createTable(const QString& name, const QString& structure = {}) const;
    // Every table the data module opens: the year's, the books of tabl\ and work\.
    void createAllTables() const;
    QString yearFolder() const;  // "work\YEAR2004\"

    static QList<xbase::FieldInfo> structure(const QString& table);

private:
    QTemporaryDir dir_;
    QString year_;
};

}  // namespace melta::test
