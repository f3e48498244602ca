#pragma once
// Replacing several tables of a data module all together or not at all. The tables are
// worked on as copies in a stage folder, with the components pointed at the copies, so the
// components' new-row defaults, indexes and open steps serve the work unchanged:
//  1. begin: the components are closed, their folder and table locked (ReplaceLock), each
//     table copied into the stage and its component pointed there;
//  2. the caller works in the components;
//  3. commit: the components are closed, every staged table synced, the tables' index files
//     deleted (their opens rebuild them), then each staged table renamed over its table.
// A failure before commit, or an object destroyed without one, leaves the tables as they
// were: the components get their folders back and the stage is removed. The caller reopens
// what it needs afterwards.

#include "app/ReplaceLock.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace melta {

class TableComponent;
class WorkingTables;

class TableStage {
public:
    // stageFolder: the system's name of a folder of its own inside the program folder.
    TableStage(QList<TableComponent*> tables, QString stageFolder);
    ~TableStage();
    TableStage(const TableStage&) = delete;
    TableStage& operator=(const TableStage&) = delete;

    // Step 1; false with the message set when a lock is refused or a copy fails.
    bool begin();
    // Step 3; false with the message set, the tables as they were, when a step fails before
    // the first table is replaced.
    bool commit();
    const QString& message() const { return message_; }

private:
    struct Staged {
        TableComponent* component;
        QString folder;       // the component's own folder
        QString table;        // real path of the table
        QString copy;         // real path of its copy in the stage
        QStringList indexes;  // real paths of the table's index files
    };
    void restore();
    bool refuse(const QString& message);

    QList<TableComponent*> tables_;
    QString stageFolder_;
    QList<Staged> staged_;
    std::unique_ptr<ReplaceLock> lock_;  // held from begin to the end of commit
    QString message_;
    bool active_ = false;
};

// A task over staged tables: the working tables closed, the stage begun, the staged
// components and those of alsoOpen opened, work run, the stage committed; the working tables
// reopened on their card however it ends. Throws XbaseError with the message of a refused
// lock or a failed step, or what work threw; the tables are as they were then.
void RunStaged(WorkingTables& tables, const QList<TableComponent*>& staged,
               const QList<TableComponent*>& alsoOpen, const QString& stageFolder,
               const std::function<void()>& work);

}  // namespace melta
