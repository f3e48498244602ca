#pragma once
// The electronic-file writers of the editable forms and the two routines around them. Each
// writer is given the target folder as stored ([Main] sPathGNI, with a trailing backslash)
// and returns true when it wrote the file; it reads the figures back from the prepared form
// (RunReport and RunFirma of ReportRun.h while the dialog is open).
// The writers come with their forms: a form whose writer is not installed yet says so to the
// user and writes nothing.

#include <QDateTime>
#include <QString>

#include <functional>

namespace melta {

struct GniWriters {
    std::function<bool(const QString& folder)> WriteFileAvEsn;    // form code "1151050"
    std::function<bool(const QString& folder)> WriteFileAvPf;     // "1151058"
    std::function<bool(const QString& folder)> WriteFileDeclEsn;  // "1151046"
    std::function<bool(const QString& folder)> WriteFileDeclPf;   // "1151065"
    // Shows that the file at the path was written (TCloseMesForm by default).
    std::function<void(const QString& path)> ShowFileWritten;
    // The description file for the tax service's input program from a written file.
    std::function<void(const QString& path, const QString& formCode, const QString& date,
                       const QString& time)>
        WriteOgniItf;
};

// The process-wide set; forms install their writers here.
GniWriters& TaxFileWriters();

// One row of the writers' table whose form flag holds, in the table's order.
struct GniWriterRow {
    QString formCode;
    std::function<bool(const QString& folder)> write;
};
QList<GniWriterRow> WritersOfBuiltForms();

}  // namespace melta
