#pragma once
// The text of the imports apart from their tables: the person rows of an income-statement
// file (tag:value lines, blocks closed by "@@@", the file by "==="), and of the questionnaire
// records "АНКТ" of a pack of format 04.00. Texts arrive decoded from code page 866; the
// look-ups of a document code and a region number are the caller's.

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace melta {

// One person row before it is written: text values and logical values by field name.
struct ImportRow {
    std::vector<std::pair<QString, QString>> texts;
    std::vector<std::pair<QString, bool>> flags;

    void set(const QString& field, const QString& value);
    QString get(const QString& field) const;
    void setFlag(const QString& field, bool value);
};

// A new row: L_MAIN, REZIDENT, L_SVID, SINGL_ROD and L_OLD false.
ImportRow NewImportRow();
// "\"<surname> <name> <patronymic>\"" of the row.
QString ImportRowName(const ImportRow& row);

// The rows of an income-statement file's lines, one a block; progress(i) after line i.
std::vector<ImportRow> ParseNdfl02Lines(const QStringList& lines,
                                        const std::function<void(int)>& progress = {});

// True when the fourth line (the last of fewer) is the document-kind line of "АНКТ".
bool IsAnkPack(const QStringList& lines);

// The fields of one exchange-file line: commas between quoted fields split, those inside
// quotes do not; the quotes are dropped.
QStringList SplitAnkLine(const QString& line);
// The fields of an АНКТ record numbered as the import reads them: fields 1 to 25 as written,
// then the registration address's own parts from field 26 on (ten for an address in Russia,
// six abroad, empty parts for an empty address). Index 0 is unused.
QStringList AnkImportFields(const QStringList& fields);

struct AnkLookups {
    std::function<QString(const QString& name)> kodDoc;  // KodDocByPens
    std::function<int(const QString& name)> region;      // KodRegionByName
};
// The row of one АНКТ line; false (the row holding the name alone) for a line of more fields
// than a record has room for. What the look-ups throw passes on.
bool FillAnkRow(ImportRow& row, const QString& line, const AnkLookups& lookups);

}  // namespace melta
