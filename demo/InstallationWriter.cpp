/*
 * Writes the files an installation starts with: structure templates, reference books with their
 * built-in rows, scale tables per year, the address classifier and empty tables for the rest.
 * writeAll runs the steps, and its last one copies the filled tables into PRIMER, so the writers
 * of those tables have to come before it. writeIndexes is a separate call, made once the tables
 * and MELTA.INI are there. Table names are relative to the program folder and are resolved by
 * pathOf.
 */
#include "demo/InstallationWriter.h"

#include "core/KDokMod.h"
#include "core/RefDataError.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/DbfFile.h"

#include <QDir>
#include <QFileInfo>

namespace melta::demo {

namespace {

// Books written into tabl\ (their table's folder says where; DOCUM lies in ank\).
const QStringList kBooks = {
    QStringLiteral("VID_DOX"),  QStringLiteral("VID_SKID"), QStringLiteral("VID_VICH"),
    QStringLiteral("VID_VPL"),  QStringLiteral("SPR_YDER"), QStringLiteral("DOCS"),
    QStringLiteral("STATE"),    QStringLiteral("TYPES"),    QStringLiteral("TERR"),
    QStringLiteral("YSL_TR"),   QStringLiteral("SPR_STAJ"), QStringLiteral("VISL"),
    QStringLiteral("DOP_STAJ"), QStringLiteral("KAT_PF"),   QStringLiteral("M_TOWN"),
    QStringLiteral("M_STREET"), QStringLiteral("DOCUM")};
const QStringList kClassifier = {QStringLiteral("K_TOWN"), QStringLiteral("K_AVENUE"),
                                 QStringLiteral("K_HOUSE")};
// One table per year, unlike the books. writeBooks passes over these names and leaves them to
// writeScales.
const QStringList kScales = {QStringLiteral("TESN"), QStringLiteral("T_PFR")};

// Creates the whole chain of missing folders; one that already exists is no error.
void makeParent(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
}

// The name relative to the program folder. Callers pass year 0 for tables that are not laid out
// per year.
QString nameIn(const TableStructure& s, int year) {
    return tableFolderPath(s.folder, year) + s.file;
}

}  // namespace

// Only stores its arguments; no file is touched before a write call. Each year needs built-in
// scale books of its own, such as TESN_2004.
InstallationWriter::InstallationWriter(QString programFolder, QList<int> years)
    : folder_(std::move(programFolder)), years_(std::move(years)) {}

QString InstallationWriter::pathOf(const QString& name) const {
    return sys::resolvePath(folder_, name);
}

QString InstallationWriter::scaleBookName(const QString& table, int year) {
    return table + QLatin1Char('_') + QString::number(year);
}

// Takes the number after the five characters of "TESN_". A tail that is not a number reads as 0
// and cannot win; with no such book the result is 0.
int InstallationWriter::latestScaleYear() {
    int latest = 0;
    for (const QString& name : RefBook::builtInNames())
        if (name.startsWith(QLatin1String("TESN_")))
            latest = std::max(latest, name.mid(5).toInt());
    return latest;
}

// writePrimer stays last because it copies tables that writeBooks, writeScales and writeClassifier
// have produced.
void InstallationWriter::writeAll() {
    writeTemplates();
    writeBooks();
    writeScales();
    writeClassifier();
    writeEmptyCommonTables();
    writePrimer();
}

// Describes a table as data: one row per field with its name, type, length and decimals, in field
// order.
void InstallationWriter::writeTemplate(const TableStructure& structure, const QString& name) {
    const QString path = pathOf(name);
    makeParent(path);
    const QList<xbase::FieldInfo> layout = {{QStringLiteral("FIELD_NAME"), 'C', 10, 0},
                                            {QStringLiteral("FIELD_TYPE"), 'C', 1, 0},
                                            {QStringLiteral("FIELD_LEN"), 'N', 3, 0},
                                            {QStringLiteral("FIELD_DEC"), 'N', 3, 0}};
    xbase::DbfFile::create(path, layout);
    xbase::DbfFile file(path, true);
    for (const TableField& f : structure.fields) {
        int len = f.info.length, dec = f.info.decimals;
        // A character field longer than 255 keeps the high byte of its length in the decimals, as
        // xBase field descriptors do. A length of 300 is stored as 44 with decimals 1, since 1 *
        // 256 + 44 = 300.
        if (f.info.type == 'C' && len > 255) {
            dec = len >> 8;
            len &= 0xFF;
        }
        QByteArray record = file.blankRecord();
        file.encode(record, 0, xbase::Value::character(f.info.name));
        file.encode(record, 1, xbase::Value::character(QString(QLatin1Char(f.info.type))));
        file.encode(record, 2, xbase::Value::numeric(len, 3, 0));
        file.encode(record, 3, xbase::Value::numeric(dec, 3, 0));
        file.appendRecord(record);
    }
}

void InstallationWriter::writeEmptyTable(const TableStructure& structure, const QString& name) {
    const QString path = pathOf(name);
    makeParent(path);
    xbase::DbfFile::create(path, structure.fieldInfos());
}

// The structure comes from the table the book names, not from the book's own name, so the yearly
// scale books can share one structure. Values are fetched by field name, so the order of columns
// in the book does not matter. A book without rows leaves an empty table.
void InstallationWriter::writeBookTable(const RefBook& book, const QString& name) {
    const auto& structure = TableStructures::builtIn().get(book.table());
    writeEmptyTable(structure, name);
    xbase::DbfFile file(pathOf(name), true);
    for (int r = 0; r < book.rowCount(); ++r) {
        QByteArray record = file.blankRecord();
        for (int i = 0; i < structure.fields.size(); ++i)
            file.encode(record, i, book.value(r, structure.fields[i].info.name));
        file.appendRecord(record);
    }
}

void InstallationWriter::writeTemplates() {
    for (const auto& s : TableStructures::builtIn().tables())
        writeTemplate(s, QStringLiteral("MAIN\\") + s.templateName());
}

void InstallationWriter::writeBooks() {
    const auto& all = TableStructures::builtIn();
    for (const QString& book : kBooks) {
        const auto& s = all.get(book);
        writeBookTable(RefBook::builtIn(book), nameIn(s, 0));
    }
    // Books without built-in rows: the organisation, its departments, the sources of the
    // cards of a new year, the template catalogue.
    for (const auto& s : all.tables()) {
        // Tables already filled above must be passed over here, or they would be replaced by empty
        // ones.
        if (s.folder != TableFolder::Tabl || kBooks.contains(s.name()) ||
            kScales.contains(s.name()))
            continue;
        writeEmptyTable(s, nameIn(s, 0));
    }
    for (const QString& name :
         {QStringLiteral("SPIS"), QStringLiteral("INVAL"), QStringLiteral("EXT_SPIS")})
        writeEmptyTable(all.get(name), QStringLiteral("tabl\\") + all.get(name).file);
}

void InstallationWriter::writeScales() {
    for (int year : years_)
        for (const QString& table : kScales) {
            const auto& s = TableStructures::builtIn().get(table);
            writeBookTable(RefBook::builtIn(scaleBookName(table, year)), nameIn(s, year));
        }
    // One more copy under a fixed name, from the newest built-in scale even if that year is not
    // among years_.
    writeBookTable(RefBook::builtIn(scaleBookName(QStringLiteral("TESN"), latestScaleYear())),
                   QStringLiteral("tabl\\TESN.DBF"));
}

void InstallationWriter::writeClassifier() {
    for (const QString& book : kClassifier)
        writeBookTable(RefBook::builtIn(book), nameIn(TableStructures::builtIn().get(book), 0));
}

void InstallationWriter::writeEmptyCommonTables() {
    for (const auto& s : TableStructures::builtIn().tables()) {
        if (s.folder == TableFolder::Work ||
            (s.folder == TableFolder::Ank && !kBooks.contains(s.name())))
            writeEmptyTable(s, nameIn(s, 0));
        // Some structures list further places; each gets an empty table of the same layout.
        for (const QString& other : s.also)
            writeEmptyTable(s, other);
    }
}

// Rebuilds the names with the same nameIn calls the writers used, so a change of place there has
// to be made here too. The samples keep their relative path below PRIMER\. A failed copy throws
// and ends the build.
void InstallationWriter::writePrimer() {
    QStringList samples;
    const auto& all = TableStructures::builtIn();
    for (const QString& book : kBooks + kClassifier)
        samples.append(nameIn(all.get(book), 0));
    for (int year : years_)
        for (const QString& table : kScales)
            samples.append(nameIn(all.get(table), year));
    for (const QString& name : samples) {
        const QString target = pathOf(QStringLiteral("PRIMER\\") + name);
        makeParent(target);
        if (!sys::copyFileOver(pathOf(name), target))
            throw RefDataError(QStringLiteral("Не удалось записать образец ") + target);
    }
}

// Expects the books, the classifier and the scale tables of the given year to be on disk.
void InstallationWriter::writeIndexes(int year) {
    const QString yearDir = tableFolderPath(TableFolder::Year, year);
    const struct {
        const char* index;
        QString table;
        // An xBase key expression. STR(BAZ,9,0) pads the number to nine places so that text order
        // follows numeric order, 5000 before 100000; IIF turns the logical field into a letter
        // that can be joined to the rest.
        const char* key;
    } books[] = {
        {"tabl\\short.ntx", QStringLiteral("tabl\\TYPES.DBF"), "SHORTNAME"},
        {"tabl\\spr_dok.ntx", QStringLiteral("tabl\\DOCS.DBF"), "KOD"},
        {"tabl\\state.ntx", QStringLiteral("tabl\\STATE.DBF"), "KOD"},
        {"tabl\\vid_dox.ntx", QStringLiteral("tabl\\VID_DOX.DBF"), "KOD"},
        {"tabl\\vid_skid.ntx", QStringLiteral("tabl\\VID_SKID.DBF"), "KOD"},
        {"tabl\\vid_vich.ntx", QStringLiteral("tabl\\VID_VICH.DBF"), "KOD"},
        {"tabl\\vid_vpl.ntx", QStringLiteral("tabl\\VID_VPL.DBF"), "KOD"},
        {"tabl\\spr_vpl.ntx", QStringLiteral("tabl\\VID_VPL.DBF"), "SORT_SPR"},
        {"tabl\\TESN.ntx", yearDir + QStringLiteral("TESN.DBF"), "ORG+FOND+STR(BAZ,9,0)"},
        {"tabl\\T_PFR.ntx", yearDir + QStringLiteral("T_PFR.DBF"),
         "ORG+VOZR_GR+IIF(L_NAKOP,\"T\",\"F\")+STR(BAZ,9,0)"},
    };
    for (const auto& b : books)
        MakeIndexNtx(pathOf(b.table), pathOf(QString::fromLatin1(b.index)),
                     QString::fromLatin1(b.key), QString(), false, false);
    // The classifier indexes are left to TDModSprav, which takes the folder and the settings, so
    // MELTA.INI should be written before this call.
    ini::IniFile settings(pathOf(QStringLiteral("MELTA.INI")));
    TDModSprav sprav(folder_, settings);
    sprav.KladrIndexPunkt(nullptr);
    sprav.KladrIndexStreet(nullptr);
    sprav.KladrIndexHouse(nullptr);
}

}  // namespace melta::demo
