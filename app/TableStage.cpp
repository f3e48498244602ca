/*
 * Lets a task rewrite several tables as copies and then swaps the copies in. RunStaged wraps the
 * whole course: it closes the working tables, has TableStage::begin lock, copy and redirect the
 * components, runs the work and calls commit. Both commit and the destructor of an unfinished
 * stage rely on restore, which gives the components their folders back, deletes the stage and
 * drops the lock. active_ tells whether there is still anything to undo.
 */
#include "app/TableStage.h"

#include "core/TableComponent.h"
#include "core/WorkingTables.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/xbase/FileIo.h"
#include "platform/xbase/XbaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>

#include <cstdio>

namespace melta {
namespace {

bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    return fd >= 0 && xbase::io::syncAndClose(fd);
}

bool removeIfPresent(const QString& path) {
    return !QFileInfo::exists(path) || QFile::remove(path);
}

}  // namespace

TableStage::TableStage(QList<TableComponent*> tables, QString stageFolder)
    : tables_(std::move(tables)), stageFolder_(std::move(stageFolder)) {}

TableStage::~TableStage() {
    if (active_)
        restore();
}

bool TableStage::begin() {
    lock_ = std::make_unique<ReplaceLock>();
    if (!lock_->lockFolder(sys::programFolder()))
        return refuse(lock_->message());
    QStringList paths;
    for (TableComponent* c : tables_) {
        c->close();
        paths << c->realPath();
    }
    if (!lock_->claimTables(paths))
        return refuse(lock_->message());
    const QString stage = sys::resolvePath(stageFolder_);
    // Leftovers of an interrupted run would make QFile::copy fail, as it does not overwrite.
    QDir(stage).removeRecursively();
    if (!QDir().mkpath(stage))
        return refuse(QStringLiteral("Не удалось создать папку ") + stage);
    // Set before the first copy, so that a failure from here on is undone by restore.
    active_ = true;
    for (TableComponent* c : tables_) {
        // The real paths are noted while the component still points at its own folder; setFolder
        // comes only after a good copy. If the third copy fails, restore has just the first two to
        // give back.
        Staged s{c, c->folder(), c->realPath(), {}, {}};
        for (const IndexFileSpec& spec : c->indexFiles())
            s.indexes << c->indexRealPath(spec);
        s.copy = QDir(stage).filePath(QFileInfo(s.table).fileName());
        if (!QFile::copy(s.table, s.copy)) {
            message_ = QStringLiteral("Ошибка копирования файла ") + s.table;
            restore();
            return false;
        }
        c->setFolder(stageFolder_);
        staged_ << s;
    }
    return true;
}

bool TableStage::commit() {
    for (const Staged& s : staged_)
        s.component->close();
    // Synced before any rename, so that a crash does not leave a table's name on contents that
    // never reached the disk.
    for (const Staged& s : staged_) {
        if (!syncFile(s.copy)) {
            message_ = QStringLiteral("Ошибка записи в файл ") + s.copy;
            restore();
            return false;
        }
    }
    // The old indexes describe the old rows, so they go before a new table takes the name.
    for (const Staged& s : staged_) {
        for (const QString& index : s.indexes) {
            if (!removeIfPresent(index)) {
                message_ = QStringLiteral("Не удалось удалить ") + index;
                restore();
                return false;
            }
        }
    }
    for (const Staged& s : staged_) {
        if (std::rename(QFile::encodeName(s.copy).constData(),
                        QFile::encodeName(s.table).constData()) != 0) {
            message_ = QStringLiteral("Не удалось заменить ") + s.table;
            restore();
            return false;
        }
    }
    restore();
    return true;
}

void TableStage::restore() {
    for (const Staged& s : staged_) {
        s.component->close();
        s.component->setFolder(s.folder);
    }
    staged_.clear();
    QDir(sys::resolvePath(stageFolder_)).removeRecursively();
    active_ = false;
    lock_.reset();
}

// Used only before active_ is set, when the lock is all there is to release.
bool TableStage::refuse(const QString& message) {
    message_ = message;
    lock_.reset();
    return false;
}

void RunStaged(WorkingTables& tables, const QList<TableComponent*>& staged,
               const QList<TableComponent*>& alsoOpen, const QString& stageFolder,
               const std::function<void()>& work) {
    const std::uint32_t card = tables.currentCard();
    tables.closeAll();
    try {
        // Local to the try block: on an exception its destructor restores the folders and frees
        // the lock before the handler reopens the working tables.
        TableStage stage(staged, stageFolder);
        if (!stage.begin())
            throw xbase::XbaseError(stage.message());
        for (TableComponent* c : staged + alsoOpen)
            c->open();
        work();
        for (TableComponent* c : alsoOpen)
            c->close();
        if (!stage.commit())
            throw xbase::XbaseError(stage.message());
    } catch (const xbase::XbaseError&) {
        for (TableComponent* c : alsoOpen)
            c->close();
        tables.reopen();
        tables.goToCard(card);
        throw;
    }
    tables.reopen();
    tables.goToCard(card);
}

}  // namespace melta
