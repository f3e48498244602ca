/*
 * Packs the program's tables and MELTA.INI into a zip and puts such a zip back. ArxTargetOf turns
 * the chosen place into a path; both directions then work through arx\tmp.zip, so the file at the
 * chosen place is read or written by one plain copy. ArxBackup fills tmp.zip with ArxZipData and
 * copies it out; ArxRestore copies the archive in through restoreFrom and leaves checking, staging
 * and replacing to RestoreStage. Both take a ReplaceLock on the program folder before closing the
 * working tables, and both resolve relative names against sPathProg.
 */
#include "app/ArxBackup.h"

#include "app/ReplaceLock.h"
#include "app/RestoreStage.h"
#include "core/CommVar.h"
#include "core/LibZE.h"
#include "core/M_Lib.h"
#include "core/WorkingTables.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ZipArchive.h"
#include "platform/ui/MessageBox.h"

#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStorageInfo>

#include <exception>

namespace melta {
namespace {

const char* const kTablFiles[] = {"SPIS.DBF",     "FIRMA.DBF",    "HOME.DBF",
                                  "M_STREET.DBF", "M_TOWN.DBF",   "SHOP.DBF",
                                  "INVAL.DBF",    "EXT_SPIS.DBF", "SPR_YDER.DBF"};

QString quoted(const QString& path) {
    return QStringLiteral("\"") + QDir::toNativeSeparators(path) + QStringLiteral("\"");
}

// With an empty name this gives the arx folder itself, which is how the mkpath calls and
// SafetyCopyName get it.
QString arxPath(const QString& name) {
    return sys::resolvePath(sPathProg, QStringLiteral("arx\\") + name);
}

bool isDbf(const QString& name) {
    return name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
}

// The hourglass for the time of the work.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // pairs them on every way out of the scope; a copy of the object would restore twice, hence
    // the deleted copy operations.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Works without a registered table set too: the program folder becomes the current one in either
// case.
void closeTables() {
    if (WorkingTables* tables = CurrentWorkingTables())
        tables->closeAll();
    QDir::setCurrent(sPathProg);
}

void reopenTables() {
    WorkingTables* tables = CurrentWorkingTables();
    if (!tables)
        return;
    // The exception ends here as a message box: the backup has already reported its result, and a
    // table that fails to reopen must not throw out of ArxBackup.
    try {
        tables->reopen();
    } catch (const std::exception& e) {
        ui::error(QString::fromUtf8(e.what()));
    }
}

// Looks at the folder itself, not at its subfolders, which is why ArxContentFiles calls it once
// per year folder. A missing folder adds nothing. The names are made relative to sPathProg because
// they serve as the names of the files to pack.
void addDbfOf(const QString& folderName, QStringList& files) {
    const QString folder = sys::resolvePath(sPathProg, folderName);
    if (!QFileInfo(folder).isDir())
        return;
    const QDir dir(folder);
    const QDir base(sPathProg);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        if (isDbf(name))
            files << base.relativeFilePath(dir.filePath(name));
}

void addFile(const QString& name, QStringList& files) {
    const QString path = sys::resolvePath(sPathProg, name);
    if (QFileInfo(path).isFile())
        files << QDir(sPathProg).relativeFilePath(path);
}

// Works out the cause after a failed copy by comparing free space with the archive's size: with 3
// MB free and a 5 MB archive the text names the disk space, otherwise it just names both paths.
// The volume is looked up by the folder of tmp, since tmp itself may not exist.
QString copyFailure(const QString& archive, const QString& tmp) {
    const QStorageInfo storage(QFileInfo(tmp).path());
    if (storage.isValid() && storage.bytesAvailable() < QFileInfo(archive).size())
        return QStringLiteral("Недостаточно места на диске для файла ") + quoted(tmp);
    return QStringLiteral("Не удается скопировать архив ") + quoted(archive) +
           QStringLiteral(" в ") + quoted(tmp);
}

// The restore itself, once the user has agreed: the folder and the tables it replaces are
// locked, the archive is checked and staged whole, the safety copy made, and only then are
// the tables replaced. False with the cause in reason; the folder is then as it was.
bool restoreFrom(const QString& archive, const QString& tmp, QString& reason) {
    // Declared first, so the lock object outlives the stage and covers the commit as well.
    ReplaceLock lock;
    if (!lock.lockFolder(sPathProg)) {
        reason = lock.message();
        return false;
    }
    closeTables();
    // Check and staging both read this copy, so what is unpacked is the same file that was
    // checked, even if the medium with the archive is removed meanwhile.
    if (!sys::copyFileOver(archive, tmp)) {
        reason = copyFailure(archive, tmp);
        return false;
    }
    RestoreStage stage(sPathProg);
    sys::ZipResult result = stage.check(tmp);
    if (!result.ok()) {
        reason = result.message;
        return false;
    }
    // The tables to claim come from the stage, so this has to follow the check that read the
    // archive. A refusal here comes before the safety copy and before anything is replaced.
    if (!lock.claimTables(stage.targets())) {
        reason = lock.message();
        return false;
    }
    // Once all ten names are in use this is the name of the oldest copy, and the next line removes
    // that file to make room. With a free name there is nothing to remove.
    const QString safety = SafetyCopyName(arxPath(QString()));
    QFile::remove(arxPath(safety));
    QString zipMessage;
    // Zips the tables as they stand now, so it has to come before the commit. If the safety copy
    // fails, the restore stops here with the current data untouched.
    if (ArxZipData(QStringLiteral("arx\\") + safety, &zipMessage) != 0) {
        reason = QStringLiteral("Не удается сделать страховую копию ") + quoted(arxPath(safety)) +
                 QStringLiteral(": ") + zipMessage;
        return false;
    }
    result = stage.stage(tmp);
    if (!result.ok()) {
        reason = result.message;
        return false;
    }
    return stage.commit(reason);
}

// True means the user has been told and the caller has to stop. Only Folder needs the text, and a
// text of blanks counts as empty.
bool folderMissing(ArxPlace place, const QString& folder) {
    if (place != ArxPlace::Folder || !folder.trimmed().isEmpty())
        return false;
    ui::warning(QStringLiteral("Не указан каталог для архивного файла"));
    return true;
}

}  // namespace

// A relative folder is taken from sPathProg: the text "copies" leads to copies\rezcopy.zip inside
// the program folder. The question text shows the folder as the user typed it, not the resolved
// path.
ArxTarget ArxTargetOf(ArxPlace place, const QString& folder) {
    switch (place) {
        case ArxPlace::FloppyA:
            return {sys::resolvePath(QStringLiteral("A:\\rezcopy.zip")),
                    QStringLiteral("с дискеты в дисководе А")};
        case ArxPlace::Folder:
            return {sys::resolvePath(sPathProg, DelLastSlash(folder.trimmed()) +
                                                    QStringLiteral("\\rezcopy.zip")),
                    QStringLiteral("из каталога ") + folder};
        // Leaves the switch for the return below, which gives the reserve archive arx\arx_r1.zip
        // inside the program folder.
        case ArxPlace::Reserve:
            break;
    }
    return {arxPath(QStringLiteral("arx_r1.zip")), QStringLiteral("из каталога диска")};
}

QStringList ArxContentFiles() {
    QStringList files;
    addDbfOf(QStringLiteral("work\\"), files);
    // Both ends are included, so twelve folders are tried, YEAR1999 to YEAR2010. Tables of a later
    // year enter the backup only if this bound is raised.
    for (int year = 1999; year <= 2010; ++year)
        addDbfOf(QStringLiteral("work\\YEAR%1\\").arg(year), files);
    for (const char* table : kTablFiles)
        addFile(QStringLiteral("TABL\\") + QLatin1String(table), files);
    addFile(QStringLiteral("ANK\\ANK.DBF"), files);
    addFile(QStringLiteral("MELTA.INI"), files);
    return files;
}

// Gathers the file list anew at each call, so the archive holds what exists at that moment. The
// message is filled on success too; callers have to judge by the code.
int ArxZipData(const QString& zipFile, QString* message) {
    const sys::ZipResult result =
        sys::writeZip(sys::resolvePath(sPathProg, zipFile), sPathProg, ArxContentFiles());
    if (message)
        *message = result.message;
    return result.code;
}

bool IsArxRestoreEntry(const QString& name) {
    // Both separators are brought to one, so WORK\YEAR2005\SPIS.DBF and work/YEAR2005/spis.dbf
    // each split into three parts: the first is a known folder, the last a .dbf, and the entry is
    // taken. A bare SPIS.DBF is a single part and is refused, for at the top level MELTA.INI alone
    // counts.
    const QStringList parts =
        QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (parts.size() == 1)
        return name.compare(QLatin1String("MELTA.INI"), Qt::CaseInsensitive) == 0;
    const QString top = parts.first().toLower();
    return (top == QLatin1String("tabl") || top == QLatin1String("work") ||
            top == QLatin1String("ank")) &&
           isDbf(parts.last());
}

// With bak0.zip to bak3.zip present the answer is bak4.zip. A gap is filled first: if bak1.zip was
// deleted, that name comes back before any later one.
QString SafetyCopyName(const QString& arxFolder) {
    // Only bak0.zip .. bak9.zip count: the first free name, or the oldest of the ten.
    QFileInfoList copies;
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("bak%1.zip").arg(i);
        const QFileInfo info(sys::resolvePath(arxFolder + QLatin1Char('/'), name));
        if (!info.isFile())
            return name;
        copies << info;
    }
    // Reached only with all ten copies in the list, so first() is valid. The comparison is strict,
    // so of two copies with equal times the lower number is taken. The pointer stays good because
    // the list no longer changes.
    const QFileInfo* oldest = &copies.first();
    for (const QFileInfo& info : copies)
        if (info.lastModified() < oldest->lastModified())
            oldest = &info;
    return oldest->fileName();
}

void ArxBackup(ArxPlace place, const QString& folder) {
    QDir::setCurrent(sPathProg);
    if (folderMissing(place, folder))
        return;
    const QString archive = ArxTargetOf(place, folder).archive;
    if (ui::confirm(QStringLiteral("Сохранить данные в файл ") + quoted(archive) +
                    QStringLiteral(" ?")) != ui::Yes)
        return;
    QDir().mkpath(arxPath(QString()));
    const QString tmp = arxPath(QStringLiteral("tmp.zip"));
    // A leftover of an earlier run goes first, so that the later test for tmp.zip speaks of this
    // run's file.
    QFile::remove(tmp);
    if (QFileInfo::exists(archive) &&
        ui::confirm(QStringLiteral("Обнаружен ранее сохраненный файл ") + quoted(archive) +
                    QStringLiteral(" . Заменить его на новый?")) != ui::Yes)
        return;

    // The earlier archive is replaced only by a complete new one.
    ReplaceLock lock;
    // Taken after the questions, so a user who declines leaves without a lock and with the tables
    // still open.
    if (!lock.lockFolder(sPathProg)) {
        ui::warning(lock.message());
        return;
    }
    WaitCursor wait;
    closeTables();
    bool ok = ArxZipData(QStringLiteral("arx\\tmp.zip")) == 0 && QFileInfo::exists(tmp);
    // The floppy's path may lead to a folder that does not exist yet, so it is made here. A folder
    // typed by the user is not created at this point.
    if (ok && place == ArxPlace::FloppyA)
        QDir().mkpath(QFileInfo(archive).path());
    // Each step runs only if the one before succeeded: tmp.zip is deleted after the copy went
    // through, and the archive is looked for once more before success is reported.
    ok = ok && sys::copyFileOver(tmp, archive) && QFile::remove(tmp) && QFileInfo::exists(archive);
    if (ok)
        ui::information(QStringLiteral("Успешное сохранение данных в файле ") + quoted(archive) +
                        QStringLiteral(" ."));
    else
        ui::warning(QStringLiteral("ВНИМАНИЕ!!!  Отказ при сохранении данных в файле ") +
                    quoted(archive) + QStringLiteral(" ."));
    // Reached after success and failure alike. The earlier returns all come before closeTables, so
    // they have nothing to reopen.
    reopenTables();
}

// The refusals before the last question return false, and the program goes on with its tables
// open. From that question on the result is true, also for a failed restore, because the tables
// may be closed by then and are not reopened here.
bool ArxRestore(ArxPlace place, const QString& folder) {
    QDir::setCurrent(sPathProg);
    if (folderMissing(place, folder))
        return false;
    const ArxTarget target = ArxTargetOf(place, folder);
    if (ui::confirm(QStringLiteral("Восстановить данные ") + target.fromText +
                    QStringLiteral(" ?")) != ui::Yes)
        return false;
    const QString tmp = arxPath(QStringLiteral("tmp.zip"));
    QFile::remove(tmp);
    if (!QFileInfo::exists(target.archive)) {
        ui::information(QStringLiteral("НЕТ архивного файла"));
        return false;
    }
    QDir().mkpath(arxPath(QString()));
    if (ui::confirm(QStringLiteral("При восстановлении текущие данные будут уничтожены. Начать "
                                   "восстановление?")) != ui::Yes)
        return true;

    WaitCursor wait;
    QString reason;
    const bool ok = restoreFrom(target.archive, tmp, reason);
    // The copy is dropped whatever the outcome; the archive at its own place is not touched.
    QFile::remove(tmp);
    if (ok)
        ui::information(QStringLiteral("Успешное восстановление данных"));
    else
        ui::warning(QStringLiteral("ВНИМАНИЕ! НЕудачное восстановление данных") +
                    (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason));
    return true;
}

}  // namespace melta
