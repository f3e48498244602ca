/*
 * Asks twice, then closes the tables, takes the lock and only then deletes. A No to either
 * question leaves with the tables untouched and still open. A refused lock reopens them and
 * returns to the same card. Past the lock they stay closed, and the result is true even if a file
 * resisted deletion.
 */
#include "app/DelAllSum.h"

#include "app/ReplaceLock.h"
#include "core/CommVar.h"
#include "core/M_LibTables.h"
#include "core/WorkingTables.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include <QFile>
#include <QFileInfo>

namespace melta {

bool DelAllSum(WorkingTables& tables) {
    const QStringList questions = {
        QStringLiteral("Удалять все суммы у всех физических лиц за ") + sOtchGod +
            QStringLiteral(" год?"),
        QStringLiteral("ВНИМАНИЕ. Удалять cуммы?")};  // the c of "cуммы" is Latin
    for (const QString& question : questions)
        if (ui::warning(question, ui::Yes | ui::No) != ui::Yes)
            return false;
    const QStringList files = {sys::resolvePath(sPathWorkGod + QStringLiteral("MES.DBF")),
                               sys::resolvePath(sPathWorkGod + QStringLiteral("DOXOD.DBF"))};
    // Read while the tables are still open, so that a refused lock can bring the user back to this
    // card.
    const std::uint32_t card = tables.currentCard();
    tables.closeAll();
    ReplaceLock lock;
    if (!lock.lockFolder(sys::programFolder()) || !lock.claimTables(files)) {
        ui::warning(lock.message());
        tables.reopen();
        tables.goToCard(card);
        return false;
    }
    // A file that does not exist is passed over silently; one that cannot be removed is reported
    // and the loop goes on.
    for (const QString& file : files)
        if (QFileInfo::exists(file) && !QFile::remove(file))
            ui::error(QStringLiteral("Не удалось удалить ") + file);
    if (DelAllNtx() > 0)
        ui::error(QStringLiteral("Не удалось удалить файлы индексов"));
    ui::information(QStringLiteral("Операция закончена. Сейчас программа будет закрыта."));
    return true;
}

}  // namespace melta
