/*
 * Opens the six tables behind the questionnaires and keeps the questionnaire cursor in step with
 * the person cursor. The constructor settles the folders, places and opens the tables and makes
 * the first match; from then on spisFirst, spisNext and spisGoTo move taSPIS and call seekAnk,
 * which matches taAnk by UNIC and records the outcome in ankFound_. Code that moves either table
 * directly has to call seekAnk itself before relying on the pair. regionText and docPensName are
 * lookups that move only their own table's cursor.
 */
#include "reports/pfr/AnkDataMod.h"

#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/XbaseError.h"

#include <QDir>
#include <QFileInfo>

namespace melta {
namespace {

// Only records where and how to open, so it has to run before the component's open.
void place(TableComponent& c, const QString& folder, const QString& file, bool readOnly) {
    c.setFolder(folder);
    c.setFileName(file);
    c.setOpenMode(readOnly ? xbase::OpenMode::ReadOnly : xbase::OpenMode::Shared);
}

IndexFileSpec uniqueBuilt(const QString& file, const QString& key) {
    return {file, key, true, IndexBuild::BuildWhenMissing, QStringLiteral("ank\\")};
}

// The region rows: KLADR.DBF in the classifier's folder when it is complete, else
// kladr\K_TOWN.DBF; the region index is always the program's kladr\k_region.ntx.
void placeRegions(TableComponent& c) {
    if (IsKladr(*ProgIni, sPathProg)) {
        const QString kladr =
            ProgIni->readString(QStringLiteral("Main"), QStringLiteral("sPathKLADR"),
                                QStringLiteral("KLADR\\kladr.dbf"));
        // Either slash may separate the folder. "KLADR\kladr.dbf" gives "KLADR\", and a bare file
        // name gives an empty folder because both searches return -1.
        const qsizetype cut =
            std::max(kladr.lastIndexOf(QLatin1Char('\\')), kladr.lastIndexOf(QLatin1Char('/')));
        place(c, cut >= 0 ? kladr.left(cut + 1) : QString(), QStringLiteral("KLADR.DBF"), true);
    } else {
        place(c, QStringLiteral("kladr\\"), QStringLiteral("K_TOWN.DBF"), true);
    }
    // The index is attached only if it exists and is never built here; regionText checks for an
    // active order for that reason.
    c.setIndexFiles({{QStringLiteral("k_region.ntx"),
                      {},
                      false,
                      IndexBuild::AttachIfPresent,
                      QStringLiteral("kladr\\")}});
}

}  // namespace

void SetAnkDefaults(xbase::Table& ank) {
    ank.setBool(QStringLiteral("RRR"), true);
    ank.setBool(QStringLiteral("POL"), true);
    ank.setBool(QStringLiteral("ISNEWFIO"), true);
    ank.setBool(QStringLiteral("ISNEWDBORN"), false);
    ank.setBool(QStringLiteral("ISNEWADRES"), false);
}

TDataModule1::TDataModule1(std::function<void(const QString&)> message) {
    if (!message) {
        message = [](const QString& text) { ui::error(text); };
    }
    // Has to come before sPathWorkGod is used for the folder check and for placing SPIS.DBF.
    SetPathWorkGod();
    const QString yearFolder = sys::resolvePath(sPathWorkGod);
    if (!QFileInfo(yearFolder).isDir() && !QDir().mkpath(yearFolder)) {
        throw xbase::XbaseError(QStringLiteral("Не могу создать папку ") + yearFolder);
    }
    place(taAnk, QStringLiteral("ank\\"), QStringLiteral("Ank.DBF"), false);
    taAnk.setIndexFiles({uniqueBuilt(QStringLiteral("Ank.ntx"), QStringLiteral("UNIC"))});
    taAnk.setNewRowDefaults(SetAnkDefaults);
    place(taSPIS, sPathWorkGod, QStringLiteral("SPIS.DBF"), true);
    taSPIS.setIndexFiles(
        {{QStringLiteral("spis_fio.ntx"), {}, false, IndexBuild::AttachIfPresent, {}}});
    place(taDocum, QStringLiteral("ank\\"), QStringLiteral("DOCUM.DBF"), false);
    taDocum.setIndexFiles({uniqueBuilt(QStringLiteral("doc.ntx"), QStringLiteral("KOD"))});
    place(tatips, QStringLiteral("tabl\\"), QStringLiteral("TYPES.DBF"), true);
    // Placing the regions again before each open lets a later reopening follow the classifier
    // setting as it is then.
    ApTK_RegA.setBeforeOpen([](TableComponent& c) { placeRegions(c); });
    place(Tafirma, QStringLiteral("tabl\\"), QStringLiteral("FIRMA.DBF"), true);
    for (TableComponent* c : {&taAnk, &taSPIS, &taDocum, &tatips, &ApTK_RegA, &Tafirma}) {
        // The existence check below needs the folder and file name, and the before-open hook has
        // not run yet at this point.
        if (c == &ApTK_RegA) {
            placeRegions(*c);
        }
        if (!c->fileExists()) {
            message(QStringLiteral("Отсутствует файл ") + sys::resolvePath(c->folder()) +
                    c->fileName());
        }
        c->open();
    }
    seekAnk();
}

TDataModule1::~TDataModule1() {
    closeAll();
}

void TDataModule1::closeAll() {
    for (TableComponent* c : {&taAnk, &taSPIS, &taDocum, &tatips, &ApTK_RegA, &Tafirma}) {
        c->close();
    }
}

// The found mark is cleared first, so every early return leaves it false. Without a match taAnk is
// parked one past its last row, for example at 41 of 40 rows, so that no other person's
// questionnaire stays current.
bool TDataModule1::seekAnk() {
    ankFound_ = false;
    if (!taAnk.active() || !taSPIS.active()) {
        return false;
    }
    xbase::Table& spis = taSPIS.table();
    if (spis.eof()) {
        taAnk.table().goTo(taAnk.table().recordCount() + 1);
        return false;
    }
    const QString unic = spis.asString(QStringLiteral("UNIC")).trimmed();
    // An xBase seek can match on the beginning of a key, so the row's UNIC is compared in full:
    // looking for "12" must not accept "125". A blank UNIC is never looked up.
    ankFound_ = !unic.isEmpty() && taAnk.table().seek(unic) &&
                taAnk.table().asString(QStringLiteral("UNIC")).trimmed() == unic;
    if (!ankFound_) {
        taAnk.table().goTo(taAnk.table().recordCount() + 1);
    }
    return ankFound_;
}

void TDataModule1::spisFirst() {
    taSPIS.table().first();
    seekAnk();
}

void TDataModule1::spisNext() {
    taSPIS.table().skip();
    seekAnk();
}

void TDataModule1::spisGoTo(int recNo) {
    // Zero and negative numbers all become 0; a plain cast would turn -1 into 4294967295.
    taSPIS.table().goTo(recNo > 0 ? static_cast<std::uint32_t>(recNo) : 0U);
    seekAnk();
}

// The person cursor must stand on a card with a UNIC. seekAnk is also false at the end of the
// cards or for a blank UNIC, and false is what leads to the append.
void TDataModule1::ensureAnkRow() {
    if (seekAnk()) {
        return;
    }
    xbase::Table& ank = taAnk.table();
    ank.append();
    ank.setString(QStringLiteral("UNIC"), taSPIS.table().asString(QStringLiteral("UNIC")));
    ank.post();
    // The row is posted before this second seek, which finds it by its key and sets ankFound_.
    seekAnk();
}

QString TDataModule1::regionText(const QString& kodRegion) {
    const QString kod = kodRegion.trimmed();
    if (kod.isEmpty() || !ApTK_RegA.active() || ApTK_RegA.table().order() == 0) {
        return {};
    }
    xbase::Table& t = ApTK_RegA.table();
    if (!t.seek(kod)) {
        return {};
    }
    // A row with NAME "Тверская" and SOCR "обл" gives "ТВЕРСКАЯ ОБЛ".
    return (t.asString(QStringLiteral("NAME")).trimmed() + QLatin1Char(' ') +
            t.asString(QStringLiteral("SOCR")).trimmed())
        .toUpper();
}

QString TDataModule1::docPensName(const QString& kodDoc) {
    const QString kod = kodDoc.trimmed();
    if (kod.isEmpty() || !taDocum.active()) {
        return {};
    }
    xbase::Table& t = taDocum.table();
    // The code is compared again after the seek, so a longer code that merely begins with this one
    // is not taken.
    if (!t.seek(kod) || t.asString(QStringLiteral("KOD")).trimmed() != kod) {
        return {};
    }
    return t.asString(QStringLiteral("KOD_PENS")).trimmed();
}

}  // namespace melta
