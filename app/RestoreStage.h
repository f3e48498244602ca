#pragma once
// The restore of a backup archive in steps that a failure or a kill cannot leave half done:
//  1. check: every entry's name is one of the data files the restore takes (anything else
//     refuses the archive), the archive holds card tables, and every entry reads whole;
//  2. stage: every entry is written under arx\restore\, flushed, closed and checked (its size,
//     and for a table a dBASE header that agrees with the file's size); the folder's own files
//     are not touched, and a failure removes the stage;
//  3. commit: a journal of what replaces what (and which card tables of years the archive
//     lacks go) is written, flushed and renamed into place, then each staged file is renamed
//     over its table. A run killed after the journal is finished by FinishInterruptedRestore
//     at the next start; one killed before it is undone (the stage is removed).
// Locking the tables and telling the user are the caller's.

#include "platform/sys/ZipArchive.h"

#include <QString>
#include <QStringList>

namespace melta {

class RestoreStage {
public:
    explicit RestoreStage(const QString& programFolder);
    ~RestoreStage();
    RestoreStage(const RestoreStage&) = delete;
    RestoreStage& operator=(const RestoreStage&) = delete;

    // Step 1; on success targets() names every file that the commit replaces or removes.
    sys::ZipResult check(const QString& zipPath);
    // Real paths of the files the commit replaces or removes (existing or not).
    const QStringList& targets() const { return targets_; }
    // Step 2.
    sys::ZipResult stage(const QString& zipPath);
    // Step 3; false with the cause in error (a run cut short is finished at the next start).
    bool commit(QString& error);

    // The stage folder of a program folder.
    static QString stageFolder(const QString& programFolder);

private:
    struct Member {
        QString name;    // in the archive
        QString target;  // relative to the program folder
        qint64 size = 0;
    };
    QString folder_;
    QList<Member> members_;
    QStringList removed_;  // relative to the program folder
    QStringList targets_;
    bool committed_ = false;
};

// At start: a restore whose journal was written is finished; any other stage is removed.
// True when a restore was finished.
bool FinishInterruptedRestore(const QString& programFolder);

// True for a dBASE table whose header agrees with the size of the file.
bool IsWholeDbf(const QString& path);

}  // namespace melta
