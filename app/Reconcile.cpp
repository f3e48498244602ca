#include "app/Reconcile.h"

#include "app/ReplaceLock.h"
#include "core/LibZETables.h"
#include "core/M_LibRows.h"
#include "core/TableComponent.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/xbase/FileIo.h"
#include "platform/xbase/FileLock.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>

#include <cstdio>
#include <vector>

namespace melta {
namespace {

bool removeIfPresent(const QString& path) {
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// The texts of the row's character fields, for a protocol line that lets the user find it.
QString rowTexts(const xbase::Table& table) {
    QStringList texts;
    for (int i = 0; i < table.fieldCount(); ++i) {
        if (table.fieldInfo(i).type != 'C')
            continue;
        const QString text = table.asString(i).trimmed();
        if (!text.isEmpty())
            texts << text;
    }
    return texts.join(QStringLiteral(" "));
}

bool isEmptyValue(const xbase::Table& table, int field) {
    const QString text = table.asString(field).trimmed();
    return text.isEmpty() || (table.fieldInfo(field).type == 'L' && text == QLatin1String("F"));
}

// The fields of the table that the template lacks, with their count of non-empty values,
// and the template's fields that the table lacks, as protocol lines.
class FieldMismatch {
public:
    FieldMismatch(const xbase::Table& source, const xbase::Table& target) {
        for (int i = 0; i < source.fieldCount(); ++i)
            if (!target.fieldIndex(source.fieldInfo(i).name))
                dropped_.push_back({i, 0});
        for (int i = 0; i < target.fieldCount(); ++i)
            if (!source.fieldIndex(target.fieldInfo(i).name))
                added_ << target.fieldInfo(i).name;
    }
    void count(const xbase::Table& source) {
        for (Dropped& field : dropped_)
            if (!isEmptyValue(source, field.index))
                ++field.filled;
    }
    void report(const xbase::Table& source, const QString& name, ReconcileLog& log) const {
        for (const Dropped& field : dropped_)
            log.protocol << QStringLiteral(
                                ">>> %1: поля %2 нет в шаблоне, оно удалено "
                                "(непустых значений: %3)")
                                .arg(name, source.fieldInfo(field.index).name)
                                .arg(field.filled);
        for (const QString& field : added_)
            log.protocol << QStringLiteral("%1: поле %2 шаблона добавлено пустым").arg(name, field);
    }

private:
    struct Dropped {
        int index;
        int filled;
    };
    std::vector<Dropped> dropped_;
    QStringList added_;
};

// Every live row of the source whose fields read is carried; the others go to the protocol.
// A read error is no bad row: it ends the run, and the old table stays.
void carryRows(xbase::Table& source, const QString& name, xbase::Table& target, ReconcileLog& log) {
    FieldMismatch mismatch(source, target);
    for (source.first(); !source.eof(); source.skip()) {
        mismatch.count(source);
        if (!IsTableValid(source)) {
            log.protocol << QStringLiteral(">>> %1, запись %2 не прочитана и не перенесена: %3")
                                .arg(name)
                                .arg(source.recNo())
                                .arg(rowTexts(source));
            continue;
        }
        target.append();
        CopyRecFields(source, target);
        if (target.state() != xbase::Table::State::Browse)
            target.post();
    }
    mismatch.report(source, name, log);
}

// NEW.DBF on disk whole before it takes the old table's place.
bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    return fd >= 0 && xbase::io::syncAndClose(fd);
}

}  // namespace

bool ReconcileTableFile(const QString& folder, const QString& fileName, const QString& templatePath,
                        const QStringList& indexFiles, ReconcileLog& log) {
    const QString newPath = sys::resolvePath(folder + QStringLiteral("NEW.DBF"));
    const QString tmpPath = sys::resolvePath(folder + QStringLiteral("TMP.DBF"));
    const QString fullPath = sys::resolvePath(folder + fileName);
    const QString structure = sys::resolvePath(templatePath);
    // What an earlier run cut short may have left.
    if (!removeIfPresent(newPath) || !removeIfPresent(tmpPath)) {
        log.error = QStringLiteral("Не удалось удалить ") + newPath;
        return false;
    }
    if (!QFileInfo::exists(structure))
        return true;
    // The old table is held exclusively from the first read to its replacement: no program
    // has it open meanwhile, and none can open it before the new one is in its place.
    xbase::Table source;
    xbase::lock::ExclusiveClaim claim;
    try {
        const bool hasRows = QFileInfo(fullPath).size() > 0;
        if (hasRows && xbase::Table::isLockedByOther(fullPath))
            throw xbase::XbaseError(ReplaceLock::heldMessage(fullPath, sys::programFolder()));
        if (hasRows)
            source.open(fullPath, xbase::OpenMode::Exclusive);
        else if (!claim.claim(fullPath))
            throw xbase::XbaseError(ReplaceLock::heldMessage(fullPath, sys::programFolder()));
        xbase::Table::createFrom(newPath, structure);
        xbase::Table target;
        target.open(newPath, xbase::OpenMode::Exclusive);
        if (hasRows)
            carryRows(source, folder + fileName, target, log);
        target.close();
        if (!syncFile(newPath))
            throw xbase::XbaseError(QStringLiteral("Ошибка записи в файл ") + newPath);
    } catch (const xbase::XbaseError& e) {
        log.error = e.message();
        QFile::remove(newPath);
        return false;
    }
    if (std::rename(QFile::encodeName(newPath).constData(),
                    QFile::encodeName(fullPath).constData()) != 0) {
        log.error = QStringLiteral("Не удалось заменить ") + fullPath;
        QFile::remove(newPath);
        return false;
    }
    source.close();
    for (const QString& index : indexFiles)
        removeIfPresent(index);
    return true;
}

bool ReconcileTable(TableComponent& table, const QString& templatePath, ReconcileLog& log) {
    table.close();
    QStringList indexes;
    for (const IndexFileSpec& spec : table.indexFiles())
        indexes << table.indexRealPath(spec);
    return ReconcileTableFile(table.folder(), table.fileName(), templatePath, indexes, log);
}

bool ReconcileFile(TableComponent& scratch, const QString& templatePath, const QString& fileName,
                   const QString& folder, ReconcileLog& log) {
    scratch.close();
    scratch.setFolder(folder);
    scratch.setFileName(fileName);
    return ReconcileTable(scratch, templatePath, log);
}

}  // namespace melta
