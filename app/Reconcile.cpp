#include "app/Reconcile.h"

#include "core/LibZETables.h"
#include "core/M_LibRows.h"
#include "core/TableComponent.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/XbaseError.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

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

// Every live row of oldPath whose fields read; the others go to the protocol.
void carryRows(const QString& oldPath, const QString& name, xbase::Table& target,
               ReconcileLog& log) {
    xbase::Table source;
    source.open(oldPath, xbase::OpenMode::ReadOnly);
    QList<std::uint32_t> unreadable;
    for (source.first(); !source.eof(); source.skip())
        if (!IsTableValid(source))
            unreadable << source.recNo();
    if (unreadable.isEmpty()) {
        source.close();
        target.appendFrom(oldPath);
        return;
    }
    for (source.first(); !source.eof(); source.skip()) {
        if (unreadable.contains(source.recNo())) {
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
    try {
        xbase::Table::createFrom(newPath, structure);
        xbase::Table target;
        target.open(newPath, xbase::OpenMode::Exclusive);
        if (QFileInfo(fullPath).size() > 0)
            carryRows(fullPath, folder + fileName, target, log);
        target.close();
    } catch (const xbase::XbaseError& e) {
        log.error = e.message();
        return false;
    }
    if (std::rename(QFile::encodeName(newPath).constData(),
                    QFile::encodeName(fullPath).constData()) != 0) {
        log.error = QStringLiteral("Не удалось заменить ") + fullPath;
        return false;
    }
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
