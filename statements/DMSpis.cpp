/*
 * Prepares the three tables for reading and closes them again. The constructor only sets folders,
 * file names and modes; opening is left to the user of the module, and the destructor closes
 * whatever is open.
 */
#include "statements/DMSpis.h"

#include "core/CommVar.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/XbaseError.h"

#include <QDir>
#include <QFileInfo>

namespace melta {
namespace {

void place(TableComponent& c, const QString& folder, const QString& file) {
    c.setFolder(folder);
    c.setFileName(file);
    c.setOpenMode(xbase::OpenMode::ReadOnly);
}

}  // namespace

TDModSpis::TDModSpis() {
    SetPathWorkGod();
    const QString yearFolder = sys::resolvePath(sPathWorkGod);
    // mkdir makes only the last folder of the path, so a missing parent also ends in the
    // exception.
    if (!QFileInfo(yearFolder).isDir() && !QDir().mkdir(yearFolder)) {
        throw xbase::XbaseError(QStringLiteral("Не могу создать папку ") + yearFolder);
    }
    place(ApTSpis, sPathWorkGod, QStringLiteral("SPIS.DBF"));
    ApTSpis.setIndexFiles(
        {{QStringLiteral("spis_fio.ntx"), {}, false, IndexBuild::AttachIfPresent, {}}});
    place(ApTFirma, QStringLiteral("tabl\\"), QStringLiteral("FIRMA.DBF"));
    place(ApTSprOtch, QStringLiteral("tabl\\"), QStringLiteral("SPR_OTCH.DBF"));
}

TDModSpis::~TDModSpis() {
    closeAll();
}

void TDModSpis::closeAll() {
    for (TableComponent* c : {&ApTSpis, &ApTFirma, &ApTSprOtch}) {
        c->close();
    }
}

}  // namespace melta
