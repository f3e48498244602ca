#pragma once
// The work of the window "Резервное копирование" without its widgets: saving the data tables
// and MELTA.INI of the program folder into a zip archive, and restoring them from one after
// zipping the current data into a rotating safety copy arx\bak<n>.zip (at most ten; past
// ten the oldest is overwritten). Questions and messages go through the message boxes of
// platform/ui, so tests answer them. The working tables are closed through
// CurrentWorkingTables() (when one is registered) for the time of the work; a backup reopens
// them, a restore leaves them closed, for the program ends after it.
//
// A backup builds arx\tmp.zip first and replaces an earlier archive only once the new one is
// complete. A restore checks the whole archive (names, checksums, that it holds data) before
// it deletes or overwrites anything. Paths: sPathProg must be set (OpenProgramSettings).

#include <QString>
#include <QStringList>

namespace melta {

// The three places of the radio group "Выбор расположения".
enum class ArxPlace { FloppyA, Folder, Reserve };

struct ArxTarget {
    QString archive;   // real path of the archive
    QString fromText;  // the place in the restore question
};

// The archive of a place; `folder` is the folder edit's text (used for Folder only).
ArxTarget ArxTargetOf(ArxPlace place, const QString& folder);

// The files of a backup that exist, as names relative to sPathProg: work\*.DBF, the *.DBF of
// each work\YEAR1999 .. work\YEAR2010 that exists, the listed tables of TABL, ANK\ANK.DBF
// and MELTA.INI.
QStringList ArxContentFiles();

// Zips ArxContentFiles() into zipFile (a system name relative to the program folder, or a
// real path); 0 on success, else the zip layer's error code (and its text in message).
int ArxZipData(const QString& zipFile, QString* message = nullptr);

// True for the archive entries a restore takes: tabl\*.DBF, work\*.DBF, ank\*.DBF (with
// their subfolders) and MELTA.INI, in any letter case.
bool IsArxRestoreEntry(const QString& name);

// The file name of the next safety copy in the folder arxFolder (a real path).
QString SafetyCopyName(const QString& arxFolder);

// "Сохранить": asks, saves, reports.
void ArxBackup(ArxPlace place, const QString& folder);

// "Восстановить": true when the program has to end (after the question whether to destroy
// the current data, whatever the answer).
bool ArxRestore(ArxPlace place, const QString& folder);

}  // namespace melta
