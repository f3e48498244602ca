#pragma once
// Reconciliation of one table with its structure template MAIN\<table>.STR: the table ends
// with exactly the template's fields, its rows carried over field by field by name (fields
// the template lacks are dropped, new ones stay empty), deleted rows gone. Rows whose
// numeric or date fields cannot be read (or whose MES is negative) are not carried over;
// each is written to the protocol instead.
//
// Invariants that keep a table whole whatever happens during the run:
//  1. the new table is written as NEW.DBF beside the old one; the old file is only read;
//  2. the old file is replaced by renaming NEW.DBF over it, one step, only once NEW.DBF is
//     complete and closed;
//  3. a failure before that step leaves the old file as it was (NEW.DBF stays until the next
//     run deletes it).
// A missing template leaves the table alone and counts as success; a missing table with its
// template present is created empty. The table's index files are deleted afterwards (their
// opens rebuild them). Closing the component before, and telling the user, are the caller's.

#include <QString>
#include <QStringList>

namespace melta {

class TableComponent;

// What one reconciliation reports besides success: the rows it could not carry over, as
// protocol lines, and the error text of a failure.
struct ReconcileLog {
    QStringList protocol;
    QString error;
};

// folder: the system's folder name relative to the program folder ("work\\YEAR2004\\");
// templatePath: the system's name of the template ("MAIN\\SPIS.STR"). True when every step
// succeeded; a false result leaves the old table in place.
bool ReconcileTableFile(const QString& folder, const QString& fileName, const QString& templatePath,
                        const QStringList& indexFiles, ReconcileLog& log);

// The component is closed first and its index files deleted after.
bool ReconcileTable(TableComponent& table, const QString& templatePath, ReconcileLog& log);
// Points the scratch component at folder and file name, then reconciles it.
bool ReconcileFile(TableComponent& scratch, const QString& templatePath, const QString& fileName,
                   const QString& folder, ReconcileLog& log);

}  // namespace melta
