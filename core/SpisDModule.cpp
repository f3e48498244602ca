/*
 * Sets up the tables of one reporting year and the shared books as a group of table components,
 * then leaves opening them to the callers. The constructor makes the year folder, fixes
 * sPathWorkGod and only then hands each component its folder, file and indexes, followed by
 * callbacks that run around an open, on a new row or when a grid asks for a display field. Many
 * callbacks lean on another component's state: new rows take the person from the current row of
 * ApTableSpis, and lookups read the books. The remaining methods open and close groups of tables,
 * bring FIRMES and SPR_YDER into shape and draw card identifiers not yet in use.
 */
#include "core/SpisDModule.h"

#include "core/CommVar.h"
#include "core/LibZETables.h"
#include "core/Ml_Tool.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/XbaseError.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace melta {

std::unique_ptr<TSpisDModule> SpisDModule;

namespace {

using xbase::Table;
using xbase::Value;

// Both folders are relative and end in a backslash, the same form OpenTableNtx cuts from an index
// name such as "tabl\vid_dox.ntx".
const QString kTabl = QStringLiteral("tabl\\");
const QString kWork = QStringLiteral("work\\");

// Sets a field of the new row; a field the table lacks is left out.
void put(Table& t, const QString& field, const Value& value) {
    if (t.fieldIndex(field)) {
        t.setValue(field, value);
    }
}
void putText(Table& t, const QString& field, const QString& text) {
    put(t, field, Value::character(text));
}
void putNumber(Table& t, const QString& field, double number) {
    put(t, field, Value::numeric(number));
}
void putFlag(Table& t, const QString& field, bool flag) {
    put(t, field, Value::ofLogical(flag));
}

// A text field of the current card, or empty when the card table is closed or at its end.
QString cardText(const TableComponent& spis, const QString& field) {
    const Table& t = spis.table();
    // The three tests run in this order because a closed table has neither a position nor fields
    // to ask about.
    if (!t.isOpen() || t.eof() || !t.fieldIndex(field)) {
        return {};
    }
    return t.asString(field);
}

// The values come from whichever card is current when the row is created, so the card table must
// already stand on the right person. With no current card the fields are filled with empty text
// and no error is raised.
void copyFromCard(const TableComponent& spis, Table& t, const QStringList& fields) {
    for (const QString& field : fields) {
        putText(t, field, cardText(spis, field));
    }
}

// Display and edit format of every amount (numeric, two decimals).
void setAmountFormats(TableComponent& component, const QString& format) {
    for (const xbase::FieldInfo& field : component.table().fields()) {
        // Numeric fields with another number of decimals, such as whole-number codes and counts,
        // keep the format they had.
        if (field.type == 'N' && field.decimals == 2) {
            component.setFieldFormat(field.name, {format, format, {}});
        }
    }
}

// An index made from its key expression when its file is missing. An existing file is not rebuilt
// on this setting, so changing a key here does not by itself change index files already on disk.
// An empty folder means the table's own folder.
IndexFileSpec built(const QString& file, const QString& key, bool unique = false,
                    const QString& folder = {}) {
    return {file, key, unique, IndexBuild::BuildWhenMissing, folder};
}
// An index with no key, so it cannot be built from here; it is attached when its file exists and
// otherwise the table opens without it.
IndexFileSpec present(const QString& file) {
    return {file, {}, false, IndexBuild::AttachIfPresent, {}};
}

// This expression is also the leading part of the DOXOD and MES index keys, so those tables sort
// by person in the same order as the cards. A change here alters all of these indexes together.
const QString kPersonKey = QStringLiteral("SURNAME+NAME+PATRON+TAB_N");
// DTOS turns a date into yyyymmdd text, so the periods of one UNIC sort by start date and then by
// end date.
const QString kStajKey = QStringLiteral("UNIC+DTOS(D_BEGIN)+DTOS(D_END)");

// Three lower-case characters of the code, taken after a leading digit 1 to 9 if there is one:
// "2ABC" and "ABCD" both give "abc". A leading "0" is not skipped, so "0123" gives "012". An empty
// code yields a null character, which fails the digit test, and the result is empty.
QString kodEsnSk3(const Table& t) {
    const QString code = t.value(QStringLiteral("KOD_ESN_SK")).text;
    const QChar first = code.isEmpty() ? QChar() : code.at(0);
    const bool digit = first >= QLatin1Char('1') && first <= QLatin1Char('9');
    return (digit ? code.mid(1, 3) : code.left(3)).toLower();
}

QString sumSkidNdfl(const Table& t) {
    const Money sum = t.asMoney(QStringLiteral("SUM_SKID"));
    // A zero sum shows as an empty cell; other sums show two decimals.
    return sum.isZero() ? QString() : sum.toString(2);
}

QString kodAndName(const Table& t) {
    return t.asString(QStringLiteral("KOD")) + QLatin1Char(' ') +
           t.asString(QStringLiteral("NAME"));
}

QString firMesName(const Table& t) {
    // The month is the physical record number, not a field, so the rows must occupy records 1 to
    // 12 in month order. FirMes12 restores that numbering by packing; a record number beyond 12
    // gets an empty name.
    const std::uint32_t rec = t.recNo();
    return rec >= 1 && rec <= 12 ? NameMes(static_cast<int>(rec), 1) : QString();
}

QString tarifTxt(const Table& t) {
    return t.asBool(QStringLiteral("TARIF")) ? QStringLiteral("регрессивный")
                                             : QStringLiteral("Максимальный");
}

// A looked-up display field: resultField of the book's row whose keyField equals the
// row's sourceField.
TableComponent::DisplayField lookupField(const QString& name, int width, const TableComponent& book,
                                         const QString& sourceField, const QString& keyField,
                                         const QString& resultField) {
    // The book is captured by reference. That holds because book and grid table are members of the
    // same module, which cannot be copied, so the book's address stays valid as long as the
    // callback does. The true marks a looked-up field; the computed ones pass false.
    return {name, width, true, [&book, sourceField, keyField, resultField](const Table& t) {
                if (!t.fieldIndex(sourceField)) {
                    return QString();
                }
                return book.lookupText(keyField, t.asString(sourceField), resultField);
            }};
}

// Every UNIC a table holds, deleted rows included; nothing when the file does not exist.
void collectUnics(const QString& path, QSet<QString>& unics) {
    if (!QFileInfo::exists(path)) {
        return;
    }
    // A separate read-only table is used, so the position and open state of the module's own
    // components are not disturbed.
    Table t;
    t.open(path, xbase::OpenMode::ReadOnly);
    if (!t.fieldIndex(QStringLiteral("UNIC"))) {
        return;
    }
    // Set before first(), so that the walk also starts on a deleted row when that one comes first.
    t.setDeletedHidden(false);
    for (t.first(); !t.eof(); t.skip()) {
        // Character fields are padded with blanks in the file; trimming makes the entries
        // comparable with a freshly drawn UNIC. Cards with a blank UNIC add one empty string to
        // the set.
        unics.insert(t.asString(QStringLiteral("UNIC")).trimmed());
    }
}

}  // namespace

HomePlace ReadHomePlace() {
    HomePlace home;
    // Without an open ini object the three values stay empty, and new cards then get empty place
    // fields.
    if (ProgIni) {
        const QString main = QStringLiteral("Main");
        home.region = ProgIni->readString(main, QStringLiteral("sHomeRegion"), {});
        home.town = ProgIni->readString(main, QStringLiteral("sHomeTown"), {});
        home.kladr = ProgIni->readString(main, QStringLiteral("sHomeKladr"), {});
    }
    return home;
}

TSpisDModule::TSpisDModule(UnicRandom random) : random_(std::move(random)) {
    SpisDModuleCreate();
}

TSpisDModule::~TSpisDModule() {
    // Closing goes through components(), so a component added to the class must also be added to
    // that list to be closed here.
    for (TableComponent* component : components()) {
        component->close();
    }
}

QList<TableComponent*> TSpisDModule::components() {
    return {&ApTableSpis, &ApTDoxod,   &ApTVich,    &ApTDoxGr,    &ApTVpl,     &ApTPostDox,
            &ApTMes,      &ApTPostSpi, &ApTFirma,   &ApTVidDox,   &ApTVidSkid, &ApTVidVich,
            &ApTVidNew,   &ApTVid_Vpl, &ApTStaj,    &ApTMesESN,   &ApTTESN,    &ApTT_PFR,
            &ApTFirMes,   &ApTShop,    &ApTSzvk,    &ApTSzvkStaj, &ApTInval,   &ApTSprYder,
            &ApTYder,     &ApTYdGr,    &ApTExtSpis, &ApTOldSpis,  &ApT1997,    &ApT_Temp};
}

// Creation: the year folder is made when missing and becomes sPathWorkGod; every component
// gets its folder, file, indexes, open steps, new-row defaults and display fields.
void TSpisDModule::SpisDModuleCreate() {
    const QString folder = WorkGodFolder(sOtchGod);
    const QString path = sys::resolvePath(folder);
    // mkpath also succeeds when the folder already exists, so only a real failure throws. At that
    // point no table has been opened.
    if (!QDir().mkpath(path)) {
        throw xbase::XbaseError(QStringLiteral("Не удалось создать папку ") + path);
    }
    // Has to come before setUpFolders and setUpIndexes, because both read sPathWorkGod while they
    // run; called later, the components would be given the previous value.
    SetPathWorkGod();
    setUpFolders();
    setUpIndexes();
    setUpOpenSteps();
    setUpNewRowDefaults();
    setUpDisplayFields();
}

void TSpisDModule::setUpFolders() {
    struct Place {
        TableComponent* component;
        const char* file;
        QString folder;
    };
    // Several components share one file: five views stand over DOXOD.DBF, two over MES.DBF and two
    // over YDER.DBF, each with its own position and settings. Entries with an empty folder, and
    // the scratch table with its empty file name, must be completed before they are opened.
    const Place places[] = {
        {&ApTableSpis, "SPIS.DBF", sPathWorkGod},
        {&ApTDoxod, "DOXOD.DBF", sPathWorkGod},
        {&ApTVich, "DOXOD.DBF", sPathWorkGod},
        {&ApTDoxGr, "DOXOD.DBF", sPathWorkGod},
        {&ApTVpl, "DOXOD.DBF", sPathWorkGod},
        {&ApTPostDox, "DOXOD.DBF", sPathWorkGod},
        {&ApTMes, "MES.DBF", sPathWorkGod},
        {&ApTPostSpi, "MES.DBF", sPathWorkGod},
        {&ApTFirma, "FIRMA.DBF", kTabl},
        {&ApTVidDox, "VID_DOX.DBF", kTabl},
        {&ApTVidSkid, "VID_SKID.DBF", kTabl},
        {&ApTVidVich, "VID_VICH.DBF", kTabl},
        {&ApTVidNew, "VID_NEW.DBF", kTabl},
        {&ApTVid_Vpl, "VID_VPL.DBF", kTabl},
        {&ApTStaj, "STAJ.DBF", sPathWorkGod},
        {&ApTMesESN, "MES_ESN.DBF", sPathWorkGod},
        {&ApTTESN, "TESN.DBF", sPathWorkGod},
        {&ApTT_PFR, "T_PFR.DBF", sPathWorkGod},
        {&ApTFirMes, "FIRMES.DBF", sPathWorkGod},
        {&ApTShop, "SHOP.DBF", kTabl},
        {&ApTSzvk, "RAB.DBF", kWork},
        {&ApTSzvkStaj, "STAJ.DBF", kWork},
        {&ApTInval, "INVAL.DBF", sPathWorkGod},
        {&ApTSprYder, "SPR_YDER.DBF", kTabl},
        {&ApTYder, "YDER.DBF", sPathWorkGod},
        {&ApTYdGr, "YDER.DBF", sPathWorkGod},
        {&ApTExtSpis, "EXT_SPIS.DBF", sPathWorkGod},
        {&ApTOldSpis, "SPIS.DBF", {}},
        {&ApT1997, "1997.DBF", {}},
        {&ApT_Temp, "", kWork},
    };
    for (const Place& place : places) {
        place.component->setFolder(place.folder);
        place.component->setFileName(QString::fromLatin1(place.file));
    }
    // The cards of another year are only consulted, so this component never opens them for writing
    // unless its mode is changed.
    ApTOldSpis.setOpenMode(xbase::OpenMode::ReadOnly);
}

void TSpisDModule::setUpIndexes() {
    // The second key right-aligns shop and personnel number in eight characters, so that numbers
    // held as text sort by size: "       9" comes before "      10", where plain text would put
    // "10" first.
    ApTableSpis.setIndexFiles(
        {built("spis_fio.ntx", kPersonKey),
         built("spis_otf.ntx", R"(PADL(RTRIM(SHOP),8," ")+PADL(RTRIM(TAB_N),8," ")+SURNAME)")});
    // Within a person the rows go by month, then by the YES_DOX flag, then by code. "F" sorts
    // before "T", so rows with the flag off come first in each month. STR(MES,2) pads month 1 to "
    // 1", which keeps it ahead of "10".
    const IndexFileSpec doxFiom =
        built("dox_fiom.ntx", kPersonKey + R"(+STR(MES,2)+IIF(YES_DOX,"T","F")+KOD)");
    // The four views share one index file, so they must all be given the same specification;
    // differing keys would have each view expecting another order from the same file.
    for (TableComponent* view : {&ApTDoxod, &ApTVich, &ApTDoxGr, &ApTVpl}) {
        view->setIndexFiles({doxFiom});
    }
    // The reception view's index lies in the year folder wherever its table is pointed.
    ApTPostDox.setIndexFiles(
        {{"post_dox.ntx", kPersonKey, false, IndexBuild::BuildAlways, sPathWorkGod}});
    // Unique: a person has one index entry per month.
    ApTMes.setIndexFiles({built("mes.ntx", kPersonKey + "+STR(MES,2)", true)});
    ApTVidDox.setIndexFiles({present("vid_dox.ntx")});
    ApTVidNew.setIndexFiles({present("vid_new.ntx")});
    ApTVid_Vpl.setIndexFiles({present("vid_vpl.ntx"), present("spr_vpl.ntx")});
    ApTStaj.setIndexFiles({built("staj.ntx", kStajKey)});
    ApTMesESN.setIndexFiles({built("uni_esn.ntx", "UNIC+STR(MES,2)", true)});
    // One scale index in tabl\ serves the table of whichever year is open, so it is built
    // anew at every open.
    ApTTESN.setIndexFiles(
        {{"TESN.ntx", "ORG+FOND+STR(BAZ,9,0)", false, IndexBuild::BuildAlways, kTabl}});
    // STR(BAZ,9,0) right-aligns the number, so 99999 sorts before 100000 within the same ORG,
    // VOZR_GR and L_NAKOP.
    ApTT_PFR.setIndexFiles({{"T_PFR.ntx", R"(ORG+VOZR_GR+IIF(L_NAKOP,"T","F")+STR(BAZ,9,0))", false,
                             IndexBuild::BuildAlways, kTabl}});
    ApTShop.setIndexFiles({built("SHOP.NTX", "KOD")});
    ApTSzvk.setIndexFiles({built("rab.ntx", "UNIC+STR(NOM,4,0)")});
    ApTSzvkStaj.setIndexFiles({built("staj_k.ntx", kStajKey)});
    ApTInval.setIndexFiles({built("inval.ntx", "UNIC")});
    ApTSprYder.setIndexFiles({built("spr_yder.ntx", "KOD_YDER", true)});
    const IndexFileSpec yder = built("yder.ntx", "UNIC+STR(MES,2)+KOD_YDER");
    ApTYder.setIndexFiles({yder});
    ApTYdGr.setIndexFiles({yder});
    ApTExtSpis.setIndexFiles({built("ext_spis.ntx", "UNIC")});
    // Since this table opens read-only in another year's folder, its index is used when present
    // and not created there.
    ApTOldSpis.setIndexFiles({present("spis_fio.ntx")});
}

void TSpisDModule::setUpOpenSteps() {
    // A year folder without its PFR scale takes the one of 2003.
    ApTT_PFR.setBeforeOpen([](TableComponent& c) {
        // Runs before the open so that the copied file is there to be opened. An existing scale is
        // never overwritten, and when the 2003 file is missing too, nothing is copied and the open
        // fails in the usual way.
        if (!c.fileExists()) {
            const QString old = sys::resolvePath(QStringLiteral("work\\YEAR2003\\T_PFR.DBF"));
            if (QFileInfo::exists(old)) {
                sys::copyFileOver(old, c.realPath());
            }
        }
    });
    // Formats are set after the open because the field list they are matched against is read from
    // the open table.
    ApTableSpis.setAfterOpen([](TableComponent& c) { SetFieldFormats(c); });
    ApTFirMes.setAfterOpen([](TableComponent& c) { SetFieldFormats(c); });
    for (TableComponent* c :
         {&ApTDoxod, &ApTVich, &ApTDoxGr, &ApTMes, &ApTYder, &ApTYdGr, &ApTVidSkid}) {
        c->setAfterOpen([](TableComponent& t) { setAmountFormats(t, QStringLiteral("#0.00")); });
    }
    // SUMMA gets its own format after the general pass; in the reverse order the pass would
    // overwrite it if the field has two decimals.
    ApTVpl.setAfterOpen([](TableComponent& c) {
        setAmountFormats(c, QStringLiteral("#0.00"));
        c.setFieldFormat(QStringLiteral("SUMMA"), {"#.00", "#.00", {}});
    });
    // Zero shows as an empty cell.
    ApTMesESN.setAfterOpen(
        [](TableComponent& c) { setAmountFormats(c, QStringLiteral("#0.00;-#0.00;#")); });
}

// The defaults of a new person card.
void TSpisDModule::ApTableSpisNewRecord(Table& t) {
    // Read again for every new card, so the card follows the settings as they are at that moment.
    const HomePlace home = ReadHomePlace();
    for (const char* field : {"TAB_N", "SHOP", "SURNAME", "NAME", "PATRON", "STREET", "HOUSE",
                              "KOR", "FLAT", "DOP_ADRS", "DOP_PASP", "INN"}) {
        putText(t, QString::fromLatin1(field), QStringLiteral(" "));
    }
    putText(t, "KOD_DOC", "21");
    // An invalid QDate stands for "no date", which leaves the birth date blank.
    put(t, "DAT_BORN", Value::ofDate(QDate()));
    // The same code is stored as a number here and as text in GRAJD below, so the two defaults
    // should be changed together.
    putNumber(t, "KOD_STATE", 643);
    putNumber(t, "FACE_PI", 0);
    putText(t, "KOD_REGION", home.region);
    for (const char* field : {"DISTRICT", "TOWN", "PUNKT"}) {
        putText(t, QString::fromLatin1(field), home.town);
    }
    for (const char* field : {"L_MAIN", "REZIDENT", "L_KLADR", "L_KL_STREE", "MAN", "AUTOVICH"}) {
        putFlag(t, QString::fromLatin1(field), true);
    }
    for (const char* field : {"L_SVID", "VZISK_GNI", "SINGL_ROD", "NO_ESN", "PENSONLY", "INVAL"}) {
        putFlag(t, QString::fromLatin1(field), false);
    }
    for (const char* field : {"INSERT", "SUMDOX", "NALOGYD", "NALOGYD_F", "CHILD", "CHILD_INV",
                              "LGOT", "BLIST_MES", "BLIST_DAY", "BEZZP_MES", "BEZZP_DAY"}) {
        putNumber(t, QString::fromLatin1(field), 0);
    }
    putText(t, "KAT_PF", QStringLiteral("НР"));
    // This reads three tables in full for one card. Work that needs many identifiers should
    // collect the set once with TakenUnics and use the other overload.
    putText(t, "UNIC", NewCardUnic());
    putNumber(t, "R_KOEF", 1.15);
    putText(t, "GRAJD", "643");
}

void TSpisDModule::setUpNewRowDefaults() {
    ApTableSpis.setNewRowDefaults([this](Table& t) { ApTableSpisNewRecord(t); });
    const QStringList personFields = {"SURNAME", "NAME", "PATRON", "TAB_N", "UNIC"};
    // The list is captured by value because it is local to this method, while the callback runs
    // long after it returns.
    ApTDoxod.setNewRowDefaults([this, personFields](Table& t) {
        copyFromCard(ApTableSpis, t, personFields);
        putText(t, "KOD", "2000");
        putText(t, "KOD_ESN_SK", "    ");
    });
    // Unlike rows added through ApTDoxod, rows added through this view or ApTVich get no person
    // fields from the defaults.
    ApTDoxGr.setNewRowDefaults([](Table& t) {
        putNumber(t, "SUMMA", 0);
        putNumber(t, "SUM_SKID", 0);
        putText(t, "KOD", " ");
        putText(t, "KOD_SKID", "0");
    });
    ApTVich.setNewRowDefaults([](Table& t) {
        putNumber(t, "SUMMA", 0);
        putText(t, "KOD", " ");
    });
    ApTStaj.setNewRowDefaults([this](Table& t) {
        // The year is asked for when the row is created, and the period defaults to all of it: for
        // 2004, from 2004-01-01 to 2004-12-31.
        const int year = OtchGodYear();
        copyFromCard(ApTableSpis, t, {"UNIC"});
        put(t, "D_BEGIN", Value::ofDate(QDate(year, 1, 1)));
        put(t, "D_END", Value::ofDate(QDate(year, 12, 31)));
    });
    // UNIC passes through KeyUnic for these two tables, whereas ApTStaj, ApTYder and ApTYdGr take
    // the card's text directly.
    for (TableComponent* c : {&ApTMesESN, &ApTExtSpis}) {
        c->setNewRowDefaults(
            [this](Table& t) { putText(t, "UNIC", KeyUnic(cardText(ApTableSpis, "UNIC"))); });
    }
    for (TableComponent* c : {&ApTYder, &ApTYdGr}) {
        c->setNewRowDefaults([this](Table& t) {
            copyFromCard(ApTableSpis, t, {"UNIC"});
            putNumber(t, "SUMMA", 0);
        });
    }
    // FirMes12 relies on these defaults for the rows it appends, as it sets no field itself.
    ApTFirMes.setNewRowDefaults([](Table& t) {
        putNumber(t, "NACH", 0);
        putNumber(t, "PERECH", 0);
        putFlag(t, "TARIF", false);
        putNumber(t, "SR_CHSL", 0);
        putFlag(t, "OTCH_PF", false);
        putFlag(t, "RACH_ESN", false);
    });
}

void TSpisDModule::setUpDisplayFields() {
    ApTVidDox.addDisplayField({"KodAndName", 55, false, kodAndName});
    ApTVidSkid.addDisplayField({"KodAndName", 40, false, kodAndName});
    ApTVidVich.addDisplayField({"KodAndName", 40, false, kodAndName});
    ApTDoxGr.addDisplayField({"KodEsnSk3", 3, false, kodEsnSk3});
    ApTDoxGr.addDisplayField({"SumSkidNDFL", 16, false, sumSkidNdfl});
    ApTFirMes.addDisplayField({"Mes", 20, false, firMesName});
    ApTFirMes.addDisplayField({"TarifTxt", 20, false, tarifTxt});

    // The arguments after the book are the field in this row, the field to match in the book and
    // the field to show: KOD is sought in VID_VICH.KOD and the NAME found there is displayed.
    ApTVich.addDisplayField(lookupField("NameSprav", 35, ApTVidVich, "KOD", "KOD", "NAME"));
    ApTDoxGr.addDisplayField(lookupField("NameSkid", 30, ApTVidSkid, "KOD_SKID", "KOD", "NAME"));
    ApTDoxGr.addDisplayField(lookupField("NameDox", 50, ApTVidDox, "KOD", "KOD", "NAME"));
    ApTDoxGr.addDisplayField(
        lookupField("Name2SkESN", 15, ApTVid_Vpl, "KOD_ESN_SK", "KOD", "NAME_2"));
    ApTVpl.addDisplayField(lookupField("NameDox", 50, ApTVidDox, "KOD", "KOD", "NAME"));
    ApTVpl.addDisplayField(lookupField("NameVpl", 40, ApTVid_Vpl, "KOD_ESN_SK", "KOD", "NAME"));
    ApTYdGr.addDisplayField(lookupField("Prim", 30, ApTSprYder, "KOD_YDER", "KOD_YDER", "NAME"));
}

void TSpisDModule::OpenBaseForESN() {
    ApTMesESN.open();
    ApTVpl.open();
    ApTVid_Vpl.open();
}

void TSpisDModule::CloseBaseForESN() {
    ApTMesESN.close();
    ApTVpl.close();
    ApTVid_Vpl.close();
}

void TSpisDModule::OpenBaseForPF() {
    ApTStaj.open();
}

void TSpisDModule::CloseBaseForPF() {
    ApTStaj.close();
}

void TSpisDModule::ApTSprYderFirstKit() {
    ApTSprYder.open();
    Table& t = ApTSprYder.table();
    // Checked after the open, which stays in effect on both paths: the book is left open whether
    // or not rows were added.
    if (!t.isEmpty()) {
        return;
    }
    const std::pair<const char*, QString> rows[] = {
        {"1", QStringLiteral("Аванс")},
        {"2", QStringLiteral("Алименты")},
        {"3", QStringLiteral("Прочие удержания")},
    };
    for (const auto& [kod, name] : rows) {
        t.append();
        t.setString(QStringLiteral("KOD_YDER"), QString::fromLatin1(kod));
        t.setString(QStringLiteral("NAME"), name);
        t.post();
    }
}

void TSpisDModule::SetKladrDefault() {
    const HomePlace home = ReadHomePlace();
    Table& t = ApTableSpis.table();
    // The card table must be open on the card to change. Both fields are overwritten whatever they
    // held, also with empty text when no home code is configured.
    t.edit();
    t.setString(QStringLiteral("CODE_DIS"), home.kladr);
    t.setString(QStringLiteral("CODE_PUNKT"), home.kladr);
    t.post();
}

// 1. open and go to the first row; 2. add default rows up to twelve; 3. drop first rows
// down to twelve (at most as many times as there were rows); 4. pack in an exclusive open,
// then open shared on the first row.
void TSpisDModule::FirMes12() {
    ApTFirMes.open();
    Table& t = ApTFirMes.table();
    t.first();
    while (t.liveCount() < 12) {
        t.append();
        t.post();
    }
    // The count taken beforehand bounds the loop, so it ends even if a deletion does not lower the
    // live count. With 14 rows the loop runs twice and removes the first two.
    const std::uint32_t had = t.liveCount();
    for (std::uint32_t i = 0; i < had && t.liveCount() > 12; ++i) {
        // first() is called again on each pass because the row deleted before is no longer the
        // first live one.
        t.first();
        t.deleteRecord();
    }
    // Packing needs the file exclusively, so the shared open has to end first.
    ApTFirMes.close();
    const xbase::OpenMode mode = ApTFirMes.openMode();
    ApTFirMes.setOpenMode(xbase::OpenMode::Exclusive);
    try {
        ApTFirMes.open();
        // Packing removes the deleted rows physically and renumbers the rest from 1, which the
        // month names of firMesName depend on.
        t.pack();
        ApTFirMes.close();
    } catch (...) {
        // On failure the component is closed and gets its former mode back before the error goes
        // on; otherwise every later open would ask for exclusive access.
        ApTFirMes.close();
        ApTFirMes.setOpenMode(mode);
        throw;
    }
    ApTFirMes.setOpenMode(mode);
    ApTFirMes.open();
    t.first();
}

void TSpisDModule::OpenTableNtx(TableComponent& table, const QString& index1, const QString& index2,
                                const QString& index3) {
    QList<IndexFileSpec> indexes;
    for (const QString& name : {index1, index2, index3}) {
        if (name.isEmpty()) {
            continue;
        }
        // A bare name keeps an empty folder and is looked for beside the table, so the table's
        // folder must be set before this call.
        IndexFileSpec spec{name, {}, false, IndexBuild::AttachIfPresent, {}};
        // The cut is at the last backslash, which stays with the folder: "tabl\vid_dox.ntx"
        // becomes "tabl\" and "vid_dox.ntx".
        const qsizetype cut = name.lastIndexOf(QLatin1Char('\\'));
        if (cut >= 0) {
            spec.folder = name.left(cut + 1);
            spec.file = name.mid(cut + 1);
        }
        if (QFileInfo::exists(table.indexRealPath(spec))) {
            indexes.append(spec);
        }
    }
    table.close();
    // Replaces the list given in setUpIndexes, including indexes that would have been built when
    // missing. If none of the named files exists, the table opens without an index.
    table.setIndexFiles(indexes);
    // A shared open first, so that an index found not to match its table is rebuilt.
    table.setOpenMode(xbase::OpenMode::Shared);
    table.open();
    table.close();
    // The mode remains set on the component, so later plain opens are read-only as well.
    table.setOpenMode(xbase::OpenMode::ReadOnly);
    table.open();
}

// Reads the files by path, so it works whether or not the three components are open. A file that
// does not exist adds nothing.
QSet<QString> TSpisDModule::TakenUnics() {
    QSet<QString> taken;
    collectUnics(ApTableSpis.realPath(), taken);
    collectUnics(ApTSzvk.realPath(), taken);
    collectUnics(ApTSzvkStaj.realPath(), taken);
    return taken;
}

QString TSpisDModule::NewCardUnic(QSet<QString>& taken) {
    // The predicate reports a drawn value as taken, which makes NewUnic draw again.
    const QString unic =
        NewUnic(random_, [&taken](const QString& drawn) { return taken.contains(drawn); });
    // Recorded at once, since the tables do not hold it yet; the next call with the same set
    // therefore cannot return it again.
    taken.insert(unic);
    return unic;
}

QString TSpisDModule::NewCardUnic() {
    QSet<QString> taken = TakenUnics();
    return NewCardUnic(taken);
}

}  // namespace melta
