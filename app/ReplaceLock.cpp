/*
 * Takes the folder lock and the table claims of a replacing task, and words the refusal for the
 * user. lockFolder comes first, because the message of claimTables names the folder it stored.
 */
#include "app/ReplaceLock.h"

#include <QDir>

namespace melta {

bool ReplaceLock::lockFolder(const QString& programFolder) {
    folder_ = programFolder;
    if (folderLock_.tryLock(programFolder))
        return true;
    message_ = QStringLiteral(
                   "Каталог программы %1 открыт другой программой для согласования "
                   "или восстановления данных. Дождитесь ее окончания и повторите.")
                   .arg(QDir::toNativeSeparators(programFolder));
    return false;
}

bool ReplaceLock::claimTables(const QStringList& paths) {
    // Claims gather here until every path has succeeded. A refusal at the third path destroys the
    // first two with this vector, while claims of earlier calls stay in claims_.
    std::vector<std::unique_ptr<xbase::lock::ExclusiveClaim>> taken;
    for (const QString& path : paths) {
        auto claim = std::make_unique<xbase::lock::ExclusiveClaim>();
        if (!claim->claim(path)) {
            message_ = heldMessage(path, folder_);
            return false;
        }
        taken.push_back(std::move(claim));
    }
    for (auto& claim : taken)
        claims_.push_back(std::move(claim));
    return true;
}

QString ReplaceLock::heldMessage(const QString& path, const QString& programFolder) {
    return QStringLiteral(
               "Файл %1 открыт другой программой (каталог программы %2). Закройте "
               "ее и повторите.")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(programFolder));
}

}  // namespace melta
