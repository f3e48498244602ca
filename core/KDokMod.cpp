/*
 * Gives the program its address classifier and a set of reference tables, and turns the address
 * names on a card into classifier codes. The classifier comes either from a configured path or
 * from the short tables in kladr\, and PlaceKladr points the components at one or the other by
 * looking at the files on disk. The index builders write the .ntx files that seekIn searches, so
 * classifier lookups find nothing until those exist. SetKladrCodes works down from district to
 * settlement to street, each step using the code of the one before.
 */
#include "core/KDokMod.h"

#include "platform/sys/Paths.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

namespace melta {

namespace {

constexpr qint64 kFullKladrSize = 14000000;
constexpr qint64 kFullPunktNtxSize = 10000000;
constexpr qint64 kFullStreetNtxSize = 30000000;

// Index keys and conditions of the classifier, as the engine receives them.
const QString kPunktKey =
    QStringLiteral("SUBSTR(CODE,1,8)+PADR(UPPER(RTRIM(NAME)+\" \"+RTRIM(SOCR)),51,\" \")");
// Digits 6 to 11 of CODE hold the town and settlement parts. Six zeros there mean a region or
// district row, which stays out of this index except in regions 77 and 78, where every row is
// kept.
const QString kPunktFor = QStringLiteral(
    "((SUBSTR(CODE,6,6)<>\"000000\").OR.(SUBSTR(CODE,1,2)=\"77\").OR.(SUBSTR(CODE,1,2)=\"78\"))");
const QString kDistKey = QStringLiteral("SUBSTR(CODE,1,8)");
// Keeps rows without a settlement part that are a district (town part 000), its town 001, or a
// town directly under the region (district part 000). 5000000200000 is kept, while 5001200200000
// is not: it is town 002 inside district 012.
const QString kDistFor = QStringLiteral(
    "((SUBSTR(CODE,9,3)=\"000\") .and. ((SUBSTR(CODE,6,3)=\"000\") .or. "
    "(SUBSTR(CODE,6,3)=\"001\") .or. (SUBSTR(CODE,3,3)=\"000\")))");
const QString kDistNmKey =
    QStringLiteral("SUBSTR(CODE,1,2)+PADR(UPPER(RTRIM(NAME)+\" \"+RTRIM(SOCR)),51,\" \")");
const QString kDistNmFor = QStringLiteral(
    "((SUBSTR(CODE,9,3)=\"000\".and.SUBSTR(CODE,3,6)<>\"000000\").OR.(SUBSTR(CODE,1,2)=\"77\")"
    ".OR.(SUBSTR(CODE,1,2)=\"78\"))");
const QString kRegionKey = QStringLiteral("SUBSTR(CODE,1,2)");
const QString kRegionFor = QStringLiteral("SUBSTR(CODE,3,9)=\"000000000\"");
const QString kStreetKey =
    QStringLiteral("SUBSTR(CODE,1,11)+PADR(UPPER(RTRIM(NAME)+\" \"+SOCR),45,\" \")");
const QString kStreetFor = QStringLiteral("RTRIM(SOCR)<>\"ДОМ\"");
const QString kHouseKey = QStringLiteral("SUBSTR(CODE,1,15)");

const QString kKladr = QStringLiteral("kladr\\");

qint64 sizeOf(const QString& path) {
    const QFileInfo info(path);
    // The -1 for a missing file or a folder fails both the size limits and the plain ">= 0" tests
    // for presence, while an empty file passes the latter.
    return info.exists() && info.isFile() ? info.size() : -1;
}

QString folderOf(const QString& filePath) {
    return QFileInfo(filePath).absolutePath();
}

// A copy taken from a read-only medium must become writable before it is indexed.
void clearAttributes(const QString& path) {
    QFile::setPermissions(
        path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

}  // namespace

QString KladrPath(const ini::IniFile& settings, const QString& programFolder) {
    const QString name = settings.readString(QStringLiteral("Main"), QStringLiteral("sPathKLADR"),
                                             QStringLiteral("KLADR\\kladr.dbf"));
    // An empty setting disconnects the full classifier.
    return name.trimmed().isEmpty() ? QString() : sys::resolvePath(programFolder, name);
}

bool IsKladr(const ini::IniFile& settings, const QString& programFolder) {
    const QString path = KladrPath(settings, programFolder);
    return !path.isEmpty() && sizeOf(path) > kFullKladrSize;
}

bool IsKladrStreet(const ini::IniFile& settings, const QString& programFolder) {
    const QString street = sys::resolvePath(folderOf(KladrPath(settings, programFolder)),
                                            QStringLiteral("street.dbf"));
    return QFileInfo(street).isFile() && IsKladr(settings, programFolder);
}

bool IsKladrDoma(const ini::IniFile& settings, const QString& programFolder) {
    const QString path = KladrPath(settings, programFolder);
    if (QFileInfo(path).fileName().isEmpty())
        return false;
    return QFileInfo(sys::resolvePath(folderOf(path), QStringLiteral("doma.dbf"))).isFile();
}

bool IsKladrNtx(const QString& programFolder) {
    auto path = [&](const char* file) {
        return sys::resolvePath(programFolder, kKladr + QString::fromLatin1(file));
    };
    // The builders use the same index names for the full and the short tables, so for the two
    // large indexes presence alone would not show which one is there; their size must exceed a
    // limit as well.
    return sizeOf(path("k_punkt.ntx")) > kFullPunktNtxSize && sizeOf(path("k_house.ntx")) >= 0 &&
           sizeOf(path("k_street.ntx")) > kFullStreetNtxSize && sizeOf(path("k_dist.ntx")) >= 0 &&
           sizeOf(path("k_region.ntx")) >= 0;
}

void MakeIndexNtx(const QString& tablePath, const QString& indexPath, const QString& key,
                  const QString& forCondition, bool descending, bool unique) {
    // The old index is deleted before the table is opened, so a failed opening does not leave an
    // outdated index behind for later searches.
    if (QFile::exists(indexPath))
        QFile::remove(indexPath);
    xbase::Table table;
    table.open(tablePath, xbase::OpenMode::Exclusive);
    xbase::IndexOptions options;
    options.forCondition = forCondition;
    options.descending = descending;
    options.unique = unique;
    table.createIndex(indexPath, key, options);
    table.closeIndexes();
    table.close();
}

QString NameTp(const xbase::Table& row, int width) {
    const QString text = (row.asString(QStringLiteral("NAME")).trimmed() + QLatin1Char(' ') +
                          row.asString(QStringLiteral("SOCR")).trimmed())
                             .toUpper();
    return text.left(width);
}

QString Code2(const xbase::Table& row) {
    return row.asString(QStringLiteral("CODE")).left(2);
}

TDModSprav::TDModSprav(QString programFolder, ini::IniFile& settings)
    : folder_(std::move(programFolder)), settings_(settings) {
    const QString tabl = QStringLiteral("tabl\\");
    auto locate = [this](TableComponent& t, const QString& folder, const char* file) {
        t.setProgramFolder(folder_);
        t.setFolder(folder);
        t.setFileName(QString::fromLatin1(file));
    };
    locate(ApTableSprDok, tabl, "DOCS.DBF");
    locate(ApTabCountry, tabl, "STATE.DBF");
    locate(ApTTpStreet, tabl, "TYPES.DBF");
    locate(ApTM_Punkt, tabl, "M_TOWN.DBF");
    locate(ApTM_Street, tabl, "M_STREET.DBF");
    locate(ApTK_Punkt, kKladr, "K_TOWN.DBF");
    locate(ApTK_Dist, kKladr, "K_TOWN.DBF");
    locate(ApTK_Reg, kKladr, "K_TOWN.DBF");
    locate(ApTK_Street, kKladr, "K_AVENUE.DBF");
    locate(ApTK_House, kKladr, "K_HOUSE.DBF");
    locate(ApTTerr, tabl, "TERR.DBF");
    locate(ApTYslTr, tabl, "YSL_TR.DBF");
    locate(ApTSprStaj, tabl, "SPR_STAJ.DBF");
    locate(ApTVisl, tabl, "VISL.DBF");
    locate(ApTDopStaj, tabl, "DOP_STAJ.DBF");
    ApTM_Punkt.setIndexFiles({{QStringLiteral("m_punk_t.ntx"), QStringLiteral("PUNKT"), true,
                               IndexBuild::BuildAlways, tabl}});
    ApTM_Street.setIndexFiles({{QStringLiteral("m_punk_s.ntx"), QStringLiteral("STREET"), true,
                                IndexBuild::BuildAlways, tabl}});
    // The classifier's indexes lie in kladr\ wherever its tables are.
    auto attached = [](const char* file) {
        // These files are only attached, because the KladrIndex methods build them; a missing one
        // leaves the component with fewer orders, which seekIn checks.
        return IndexFileSpec{
            QString::fromLatin1(file), {}, false, IndexBuild::AttachIfPresent, kKladr};
    };
    ApTK_Punkt.setIndexFiles({attached("k_punkt.ntx")});
    // The place in this list is the order number passed to seekIn: 1 searches by code, 2 by name
    // within the region.
    ApTK_Dist.setIndexFiles({attached("k_dist.ntx"), attached("k_distnm.ntx")});
    ApTK_Reg.setIndexFiles({attached("k_region.ntx")});
    ApTK_Street.setIndexFiles({attached("k_street.ntx")});
    ApTK_House.setIndexFiles({attached("k_house.ntx")});
    for (TableComponent* t : {&ApTK_Punkt, &ApTK_Dist, &ApTK_Reg, &ApTK_Street, &ApTK_House})
        t->setOpenMode(xbase::OpenMode::ReadOnly);
    PlaceKladr();
}

void TDModSprav::PlaceKladr() {
    const QString full = KladrPath(settings_, folder_);
    const bool kladr = IsKladr(settings_, folder_);
    auto place = [](TableComponent& t, const QString& folder, const QString& file) {
        // An unchanged place is left alone, so an open table stays open. Otherwise the table is
        // closed before its name changes and remains closed until someone opens it.
        if (t.folder() == folder && t.fileName() == file)
            return;
        t.close();
        t.setFolder(folder);
        t.setFileName(file);
    };
    const QString fullFolder = folderOf(full);
    for (TableComponent* t : {&ApTK_Punkt, &ApTK_Dist, &ApTK_Reg})
        place(*t, kladr ? fullFolder : kKladr,
              kladr ? QFileInfo(full).fileName() : QStringLiteral("K_TOWN.DBF"));
    const bool street = IsKladrStreet(settings_, folder_);
    place(ApTK_Street, street ? fullFolder : kKladr,
          street ? QFileInfo(sys::resolvePath(fullFolder, QStringLiteral("street.dbf"))).fileName()
                 : QStringLiteral("K_AVENUE.DBF"));
    const bool doma = IsKladrDoma(settings_, folder_);
    place(ApTK_House, doma ? fullFolder : kKladr,
          doma ? QFileInfo(sys::resolvePath(fullFolder, QStringLiteral("doma.dbf"))).fileName()
               : QStringLiteral("K_HOUSE.DBF"));
}

void TDModSprav::OpenKladrTables() {
    PlaceKladr();
    for (TableComponent* t : {&ApTK_Punkt, &ApTK_Dist, &ApTK_Reg, &ApTK_Street, &ApTK_House}) {
        t->close();
        t->open();
    }
}

void TDModSprav::CloseKladrTables() {
    for (TableComponent* t : {&ApTK_Punkt, &ApTK_Dist, &ApTK_Reg, &ApTK_Street, &ApTK_House})
        t->close();
}

void TDModSprav::MakeIndexNtx(TableComponent& component, const QString& indexFile,
                              const QString& key, const QString& forCondition, bool descending,
                              bool unique) {
    // The component gives up the file so that the exclusive open in the free function can succeed.
    // It is left closed; seekIn or OpenKladrTables opens it again.
    component.close();
    melta::MakeIndexNtx(component.realPath(), sys::resolvePath(folder_, indexFile), key,
                        forCondition, descending, unique);
    component.setOpenMode(xbase::OpenMode::ReadOnly);
}

void TDModSprav::indexStep(IndexProgress* progress, int percent) {
    if (!progress)
        return;
    // Each step covers a percentage of the distance left, not of the whole bar. With a maximum of
    // 100 and a start at 10, the steps 30, 40, 50 and 60 lead to 37, 62, 81 and 92, so the bar
    // advances without reaching the end.
    const int remaining = progress->maximum() - progress->position();
    progress->setPosition(progress->position() + remaining * percent / 100);
}

void TDModSprav::withShownProgress(IndexProgress* progress, const std::function<void()>& build) {
    // Noted before the bar is shown, because only a bar shown here is hidden again. One that is
    // already visible keeps its position, so a caller can run the builders one after another on
    // it.
    const bool hidden = progress && !progress->isVisible();
    if (hidden) {
        progress->setVisible(true);
        progress->setPosition(10);
    }
    PlaceKladr();
    build();
    if (hidden)
        progress->setVisible(false);
}

void TDModSprav::KladrIndexPunkt(IndexProgress* progress) {
    withShownProgress(progress, [&] {
        // One call serves the whole method, because ApTK_Dist and ApTK_Reg are placed on the same
        // file.
        clearAttributes(ApTK_Punkt.realPath());
        MakeIndexNtx(ApTK_Punkt, kKladr + QStringLiteral("k_punkt.ntx"), kPunktKey, kPunktFor,
                     false, false);
        indexStep(progress, 30);
        MakeIndexNtx(ApTK_Dist, kKladr + QStringLiteral("k_dist.ntx"), kDistKey, kDistFor, false,
                     false);
        indexStep(progress, 40);
        MakeIndexNtx(ApTK_Dist, kKladr + QStringLiteral("k_distnm.ntx"), kDistNmKey, kDistNmFor,
                     false, false);
        indexStep(progress, 50);
        MakeIndexNtx(ApTK_Reg, kKladr + QStringLiteral("k_region.ntx"), kRegionKey, kRegionFor,
                     false, false);
        indexStep(progress, 60);
    });
}

void TDModSprav::KladrIndexStreet(IndexProgress* progress) {
    withShownProgress(progress, [&] {
        clearAttributes(ApTK_Street.realPath());
        MakeIndexNtx(ApTK_Street, kKladr + QStringLiteral("k_street.ntx"), kStreetKey, kStreetFor,
                     false, false);
        indexStep(progress, 80);
    });
}

void TDModSprav::KladrIndexHouse(IndexProgress* progress) {
    withShownProgress(progress, [&] {
        clearAttributes(ApTK_House.realPath());
        MakeIndexNtx(ApTK_House, kKladr + QStringLiteral("k_house.ntx"), kHouseKey, QString(),
                     false, false);
        indexStep(progress, 90);
    });
}

bool TDModSprav::seekIn(TableComponent& component, int order, const QString& key) {
    if (!component.active())
        component.open();
    xbase::Table& t = component.table();
    // An index that has not been built leaves too few orders; the search then counts as not found,
    // so callers treat both cases alike.
    if (t.indexCount() < order)
        return false;
    t.setOrder(order);
    return t.seek(key);
}

void TDModSprav::SetKladrCodes(xbase::Table& spis) {
    auto text = [&](const char* field) {
        return spis.asString(QString::fromLatin1(field)).trimmed();
    };
    auto store = [&](const char* field, const xbase::Value& v) {
        // Every field is posted on its own, so a failure part of the way leaves the earlier fields
        // stored. The card must already be the current row of spis.
        spis.edit();
        spis.setValue(QString::fromLatin1(field), v);
        spis.post();
    };
    auto storeText = [&](const char* field, const QString& s) {
        store(field, xbase::Value::character(s));
    };

    // 1. The card as it stands.
    const int state = spis.asInteger(QStringLiteral("KOD_STATE"));
    const QString region = text("KOD_REGION");
    const QString district = text("DISTRICT");
    const QString punkt = text("PUNKT");
    const QString street = text("STREET");
    QString codeDis = text("CODE_DIS");
    QString codePunkt = text("CODE_PUNKT");
    const QString codeStreetRead = text("CODE_STREE");
    // The value read is kept apart from the working copy, so that steps 7 and 8 can tell a code
    // that was on the card from one found in step 6.
    QString codeStreet = codeStreetRead;
    const QString postal = QString::number(spis.asInteger(QStringLiteral("FACE_PI")));
    // 0 counts as Russia beside its ISO numeric code 643, so a card without a state code is still
    // processed.
    const bool russia = state == 0 || state == 643;

    // 2, 3. Citizenship of a Russian address; a foreign address gets no codes.
    if (russia && text("GRAJD").isEmpty())
        storeText("GRAJD", QStringLiteral("643"));
    if (!russia)
        return;

    // 4. The district or town by its name within the region (name order k_distnm).
    if (codeDis.isEmpty() && !district.isEmpty()) {
        if (seekIn(ApTK_Dist, 2, region + district)) {
            codeDis = ApTK_Dist.table().asString(QStringLiteral("CODE")).trimmed();
            storeText("CODE_DIS", codeDis);
        }
        // Back to the code order, whether or not the name was found, since the order set by seekIn
        // stays on the shared component.
        if (ApTK_Dist.table().indexCount() > 0)
            ApTK_Dist.table().setOrder(1);
    }
    // 5. The settlement within the district.
    if (!codeDis.isEmpty() && !punkt.isEmpty() && codePunkt.left(5) != codeDis.left(5)) {
        // Reached only when the stored code lies outside the district, judged by the five region
        // and district digits, so a fitting code is kept without comparing names. For the district
        // code 5001200000000 the key is 50012000 followed by the name. When nothing is found the
        // old code stays.
        if (seekIn(ApTK_Punkt, 1, codeDis.left(8) + punkt)) {
            codePunkt = ApTK_Punkt.table().asString(QStringLiteral("CODE")).trimmed();
            storeText("CODE_PUNKT", codePunkt);
            store("L_KLADR", xbase::Value::ofLogical(true));
        }
    }
    // 6. The street within the settlement.
    if (!codePunkt.isEmpty() && !street.isEmpty() && codeStreet.left(11) != codePunkt.left(11)) {
        if (seekIn(ApTK_Street, 1, codePunkt.left(11) + street)) {
            codeStreet = ApTK_Street.table().asString(QStringLiteral("CODE")).trimmed();
            storeText("CODE_STREE", codeStreet);
            store("L_KL_STREE", xbase::Value::ofLogical(true));
        }
    }
    // 7. The postal index of a street coded before, when the card has none of its own.
    if (!street.isEmpty() && !codePunkt.isEmpty() &&
        codeStreetRead.left(11) == codePunkt.left(11) && postal.size() < 6) {
        // Step 6 was skipped for such a card, so the street row has to be found here. A street
        // coded in step 6 of this call fails the test above and gets no postal index yet.
        if (seekIn(ApTK_Street, 1, codePunkt.left(11) + street)) {
            const QString index = ApTK_Street.table().asString(QStringLiteral("INDEX")).trimmed();
            // With 0 on the card and 101000 in the table, "101" differs from "0" and the index is
            // stored; a short number that already has the same first three digits is kept.
            if (!index.isEmpty() && index.left(3) != postal.left(3)) {
                bool ok = false;
                const int number = index.toInt(&ok);
                store("FACE_PI", xbase::Value::numeric(ok ? number : 0));
            }
        }
    }
    // 8. Codes of the older short form gain the two actuality digits. A street code found in
    // step 6 is complete already and is not replaced by the old one.
    if (codeDis.size() == 11)
        storeText("CODE_DIS", codeDis + QStringLiteral("00"));
    // An 11-digit settlement code becomes 13 digits long, so 77000000001 is stored as
    // 7700000000100; other lengths are left alone.
    if (codePunkt.size() == 11)
        storeText("CODE_PUNKT", codePunkt + QStringLiteral("00"));
    if (codeStreetRead.size() == 15 && codeStreet == codeStreetRead)
        storeText("CODE_STREE", codeStreetRead + QStringLiteral("00"));
}

QString TDModSprav::NameRegion(const QString& regionCode) {
    if (regionCode.trimmed().isEmpty())
        return {};
    // seekIn opens the table on demand, so its state is noted here and restored at the end; the
    // name is read before that close.
    const bool wasOpen = ApTK_Reg.active();
    QString name;
    if (seekIn(ApTK_Reg, 1, regionCode.trimmed()))
        name = NameTp(ApTK_Reg.table(), 20);
    if (!wasOpen)
        ApTK_Reg.close();
    return name;
}

void TDModSprav::OpenSprStaj() {
    for (TableComponent* t : {&ApTTerr, &ApTYslTr, &ApTSprStaj, &ApTVisl, &ApTDopStaj}) {
        // A table that is already open is closed first, so each call begins from a fresh opening.
        t->close();
        t->open();
    }
}

void TDModSprav::CloseSprStaj() {
    for (TableComponent* t : {&ApTTerr, &ApTYslTr, &ApTSprStaj, &ApTVisl, &ApTDopStaj})
        t->close();
}

}  // namespace melta
