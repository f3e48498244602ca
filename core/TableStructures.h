#pragma once
// The structure of every table of a working folder, read from one text source
// (core/data/structures.txt, built into the program as the resource
// ":/refdata/structures.txt"). It promises, for each table file, its folder kind and its
// fields with type, width and decimals as the engine takes them; the templates MAIN\<T>.STR
// and the tables of a new installation are made from it. What the rows mean, and where the
// program folder lies, are the callers'.
//
// Source lines (see the file's own header):
// | line                          | meaning                                          |
// |-------------------------------|--------------------------------------------------|
// | `table <FILE> <folder>`       | starts a table; folder year/tabl/work/kladr/ank/none |
// | `also <FILE> ...`             | more tables made from the same template          |
// | `<NAME> <T> <LEN> <DEC> <P/O> text` | one field                                  |
// | `# ...`, blank                | ignored                                          |

#include "platform/xbase/Expression.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace melta {

enum class TableFolder { Year, Tabl, Work, Kladr, Ank, None };

struct TableField {
    xbase::FieldInfo info;
    bool widthFixed = true;  // the width is the system's own, not chosen for the data
    QString comment;
};

struct TableStructure {
    QString file;  // "SPIS.DBF"
    TableFolder folder = TableFolder::None;
    QStringList also;  // further files from the same template, e.g. "work\\AV_ESN.DBF"
    QList<TableField> fields;

    QString name() const;          // the file name without ".DBF": "SPIS"
    QString templateName() const;  // "SPIS.STR"
    QList<xbase::FieldInfo> fieldInfos() const;
    std::optional<int> fieldIndex(QStringView name) const;  // any letter case
};

class TableStructures {
public:
    // Throws RefDataError naming sourceName and the line of the first fault.
    static TableStructures parse(const QString& text, const QString& sourceName);
    // The built-in source; parsed once.
    static const TableStructures& builtIn();

    const QList<TableStructure>& tables() const { return tables_; }
    // By file ("spis.dbf") or name ("SPIS"), any letter case; nullptr when unknown.
    const TableStructure* find(QStringView fileOrName) const;
    // As find, but a missing table is a RefDataError.
    const TableStructure& get(QStringView fileOrName) const;

private:
    QList<TableStructure> tables_;
};

// The folder of a table kind relative to the program folder, Windows style with a trailing
// backslash: "work\\YEAR2004\\" (year 1998: "work\\"), "tabl\\", "work\\", "kladr\\", "ank\\";
// empty for None.
QString tableFolderPath(TableFolder folder, int year);

// Makes the built-in data files (structures, books) reachable as resources; called by every
// reader of them, harmless when repeated.
void initRefDataResources();

}  // namespace melta
