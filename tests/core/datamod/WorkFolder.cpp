/*
 * Builds a throwaway program folder and points the program's globals at it, so that the data
 * module works on real files. The constructor sets the folder, the year and the settings file;
 * path() then resolves system names against that folder, and createTable() makes empty tables from
 * field lists parsed out of a text file. The globals are shared by the whole process, so only one
 * WorkFolder may live at a time: the destructor of one would clear the settings of another.
 */
#include "WorkFolder.h"

#include "core/Collate.h"
#include "core/CommVar.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/xbase/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

#include <stdexcept>

namespace melta::test {
namespace {

// A "table" line starts a new group, "also" adds names to it, and a line of four or more parts is
// a field given to every name in the group. A line like "UNIC C 8 0" becomes a field of type C,
// length 8 and no decimals. An "also" must come before the fields, as names added later miss those
// already read.
QHash<QString, QList<xbase::FieldInfo>> readStructures() {
    QFile file(QStringLiteral(MELTA_SOURCE_DIR "/core/data/structures.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw std::runtime_error("structures.txt is missing");
    }
    QHash<QString, QList<xbase::FieldInfo>> tables;
    QStringList current;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Skipping blank lines also guarantees that parts.first() below has something to return.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.first() == QLatin1String("table")) {
            current = {parts.at(1).toUpper()};
        } else if (parts.first() == QLatin1String("also")) {
            for (qsizetype i = 1; i < parts.size(); ++i) {
                current.append(parts.at(i).toUpper());
            }
        } else if (parts.size() >= 4) {
            const xbase::FieldInfo field{parts.at(0).toUpper(), parts.at(1).at(0).toLatin1(),
                                         parts.at(2).toInt(), parts.at(3).toInt()};
            for (const QString& table : current) {
                tables[table].append(field);
            }
        }
    }
    return tables;
}

}  // namespace

QList<xbase::FieldInfo> WorkFolder::structure(const QString& table) {
    // Parsed once, on the first call, and kept for the whole run. If reading throws, the next call
    // tries again.
    static const QHash<QString, QList<xbase::FieldInfo>> tables = readStructures();
    const QList<xbase::FieldInfo> fields = tables.value(table.toUpper());
    if (fields.isEmpty()) {
        throw std::runtime_error(("no structure for " + table).toStdString());
    }
    return fields;
}

WorkFolder::WorkFolder(const QString& year) : year_(year) {
    CollateInit();
    sys::setProgramFolder(dir_.path());
    sPathProg = dir_.path() + QLatin1Char('/');
    sOtchGod = year;
    ProgIni = std::make_unique<ini::IniFile>(dir_.path() + QStringLiteral("/MELTA.INI"));
}

// Runs before dir_ is destroyed, so the globals are reset while the folder still exists.
WorkFolder::~WorkFolder() {
    ResetCommVar();
    sys::setProgramFolder({});
}

QString WorkFolder::path(const QString& name) const {
    return sys::resolvePath(name);
}

bool WorkFolder::exists(const QString& name) const {
    return QFileInfo::exists(path(name));
}

QString WorkFolder::yearFolder() const {
    return WorkGodFolder(year_);
}

void WorkFolder::createTable(const QString& name, const QString& structure) const {
    const QString real = path(name);
    // A fresh temporary folder has no subfolders such as work, so they are made here on demand.
    QDir().mkpath(QFileInfo(real).path());
    // "work\STAJ.DBF" gives "STAJ.DBF"; without a backslash lastIndexOf returns -1 and the whole
    // name is kept.
    const QString table =
        structure.isEmpty() ? name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1) : structure;
    QList<xbase::FieldInfo> fields;
    try {
        fields = WorkFolder::structure(name.toUpper());
    } catch (const std::runtime_error&) {
        fields = WorkFolder::structure(table);
    }
    xbase::Table::create(real, fields);
}

void WorkFolder::createAllTables() const {
    const QString year = yearFolder();
    for (const char* file :
         {"SPIS.DBF", "DOXOD.DBF", "MES.DBF", "MES_ESN.DBF", "FIRMES.DBF", "YDER.DBF", "STAJ.DBF",
          "INVAL.DBF", "EXT_SPIS.DBF", "TESN.DBF", "T_PFR.DBF"}) {
        createTable(year + QString::fromLatin1(file));
    }
    for (const char* file : {"FIRMA.DBF", "SHOP.DBF", "SPR_YDER.DBF", "VID_DOX.DBF", "VID_SKID.DBF",
                             "VID_VICH.DBF", "VID_NEW.DBF", "VID_VPL.DBF"}) {
        createTable(QStringLiteral("tabl\\") + QString::fromLatin1(file));
    }
    createTable(QStringLiteral("work\\RAB.DBF"));
    createTable(QStringLiteral("work\\STAJ.DBF"));
}

}  // namespace melta::test
