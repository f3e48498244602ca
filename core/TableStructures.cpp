/*
 * Reads the text that describes the tables' structures and answers questions about it. parse()
 * goes line by line: a table line opens a description, and the also and field lines after it
 * belong to that table until the next one. The first fault ends the parse with a RefDataError
 * naming source and line, so a result always has passed every check. builtIn() parses the embedded
 * text once and keeps it for the whole run; find() and get() search the parsed list.
 */
#include "core/TableStructures.h"

#include "core/RefDataError.h"

#include <QFile>
#include <QRegularExpression>

// Q_INIT_RESOURCE declares a function of the global namespace and so cannot be used inside melta;
// initRefDataResources() reaches it through this wrapper.
static void initRefDataResourcesOutsideNamespace() {
    Q_INIT_RESOURCE(refdata);
}

namespace melta {

namespace {

QString fault(const QString& source, int line, const QString& what) {
    return QStringLiteral("Ошибка в описании структур %1, строка %2: %3")
        .arg(source)
        .arg(line)
        .arg(what);
}

// The words are matched exactly, in lower case; any other word gives no value, which parse() turns
// into a fault.
std::optional<TableFolder> folderOf(const QString& word) {
    static const QList<std::pair<QString, TableFolder>> kinds = {
        {QStringLiteral("year"), TableFolder::Year}, {QStringLiteral("tabl"), TableFolder::Tabl},
        {QStringLiteral("work"), TableFolder::Work}, {QStringLiteral("kladr"), TableFolder::Kladr},
        {QStringLiteral("ank"), TableFolder::Ank},   {QStringLiteral("none"), TableFolder::None}};
    for (const auto& [name, kind] : kinds)
        if (word == name)
            return kind;
    return std::nullopt;
}

// Checks a field as the dBASE III tables of the system need it.
QString fieldFault(const xbase::FieldInfo& f) {
    static const QRegularExpression nameForm(QStringLiteral("^[A-Z][A-Z0-9_]{0,9}$"));
    if (!nameForm.match(f.name).hasMatch())
        return QStringLiteral("неверное имя поля ") + f.name;
    switch (f.type) {
        case 'C':
            if (f.length < 1 || f.length > 254 || f.decimals != 0)
                return QStringLiteral("неверная ширина текстового поля ") + f.name;
            break;
        case 'N':
            // Decimals need room for the point and one digit before it: width 5 allows 3 decimals,
            // since 5 - 2 = 3, and refuses 4. Width 1 or 2 allows none.
            if (f.length < 1 || f.length > 19 || f.decimals < 0 ||
                (f.decimals > 0 && f.decimals > f.length - 2))
                return QStringLiteral("неверная ширина числового поля ") + f.name;
            break;
        case 'D':
            if (f.length != 8 || f.decimals != 0)
                return QStringLiteral("поле даты должно иметь ширину 8: ") + f.name;
            break;
        case 'L':
            if (f.length != 1 || f.decimals != 0)
                return QStringLiteral("логическое поле должно иметь ширину 1: ") + f.name;
            break;
        default:
            return QStringLiteral("неизвестный тип поля ") + f.name;
    }
    return {};
}

}  // namespace

// Only a .DBF ending is cut, in either letter case: "SPIS.DBF" gives "SPIS", and a name with
// another ending is returned whole.
QString TableStructure::name() const {
    return file.endsWith(QStringLiteral(".DBF"), Qt::CaseInsensitive) ? file.left(file.size() - 4)
                                                                      : file;
}

QString TableStructure::templateName() const {
    return name() + QStringLiteral(".STR");
}

QList<xbase::FieldInfo> TableStructure::fieldInfos() const {
    QList<xbase::FieldInfo> infos;
    for (const auto& f : fields)
        infos.append(f.info);
    return infos;
}

// The number counts from 0, and letter case does not matter.
std::optional<int> TableStructure::fieldIndex(QStringView fieldName) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].info.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

// A field line holds name, type, width, decimals and the mark P or O, then an optional comment:
// "TAB_N C 6 0 P" is a text field of width 6. The keywords table and also are lower-case, so they
// cannot clash with field names, which must be upper-case.
TableStructures TableStructures::parse(const QString& text, const QString& sourceName) {
    TableStructures result;
    TableStructure* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        // Trimming also removes the carriage return of a Windows line ending and keeps the split
        // below from yielding an empty first word.
        const QString line = lines[n].trimmed();
        const int lineNo = n + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (words[0] == QLatin1String("table")) {
            if (words.size() != 3)
                throw RefDataError(
                    fault(sourceName, lineNo, QStringLiteral("ожидается table <файл> <папка>")));
            const auto folder = folderOf(words[2]);
            if (!folder)
                throw RefDataError(
                    fault(sourceName, lineNo, QStringLiteral("неизвестная папка ") + words[2]));
            // find() accepts the name with or without .DBF, so SPIS after SPIS.DBF counts as a
            // repetition.
            if (result.find(words[1]))
                throw RefDataError(fault(sourceName, lineNo,
                                         QStringLiteral("таблица описана дважды: ") + words[1]));
            result.tables_.append(TableStructure{words[1].toUpper(), *folder, {}, {}});
            // The pointer leads into the list, and an append may move the list's elements. It is
            // taken anew after each append and used only until the next one.
            current = &result.tables_.last();
            continue;
        }
        if (!current)
            throw RefDataError(
                fault(sourceName, lineNo, QStringLiteral("поле вне описания таблицы")));
        // These lines add up: several of them under one table extend the same list.
        if (words[0] == QLatin1String("also")) {
            for (int i = 1; i < words.size(); ++i)
                current->also.append(words[i]);
            continue;
        }
        if (words.size() < 5)
            throw RefDataError(
                fault(sourceName, lineNo,
                      QStringLiteral("ожидается имя, тип, ширина, дробная часть и происхождение")));
        bool lenOk = false, decOk = false;
        TableField field;
        field.info.name = words[0];
        // A type of more than one character becomes '?', which fieldFault() then refuses as
        // unknown.
        field.info.type = words[1].size() == 1 ? words[1][0].toLatin1() : '?';
        field.info.length = words[2].toInt(&lenOk);
        field.info.decimals = words[3].toInt(&decOk);
        if (!lenOk || !decOk)
            throw RefDataError(fault(sourceName, lineNo, QStringLiteral("ширина не число")));
        if (words[4] != QLatin1String("P") && words[4] != QLatin1String("O"))
            throw RefDataError(fault(sourceName, lineNo,
                                     QStringLiteral("происхождение ширины должно быть P или O")));
        field.widthFixed = words[4] == QLatin1String("P");
        // The comment is put together again from words, so runs of blanks inside it shrink to one.
        field.comment = words.mid(5).join(QLatin1Char(' '));
        // Runs before the field is stored, so the table never holds a field of bad form.
        if (const QString bad = fieldFault(field.info); !bad.isEmpty())
            throw RefDataError(fault(sourceName, lineNo, bad));
        if (current->fieldIndex(field.info.name))
            throw RefDataError(fault(sourceName, lineNo,
                                     QStringLiteral("поле описано дважды: ") + field.info.name));
        current->fields.append(field);
    }
    // Whether a table has fields is known only once the text has ended, so this fault carries the
    // number of the last line, not that of the table.
    for (const auto& t : result.tables_)
        if (t.fields.isEmpty())
            throw RefDataError(
                fault(sourceName, lines.size(), QStringLiteral("таблица без полей: ") + t.file));
    return result;
}

const TableStructures& TableStructures::builtIn() {
    // Parsed on the first call. If that throws, the static stays uninitialised and the next call
    // tries again.
    static const TableStructures structures = [] {
        // The resource has to be registered before the file under ":/" can be opened.
        initRefDataResources();
        QFile file(QStringLiteral(":/refdata/structures.txt"));
        if (!file.open(QIODevice::ReadOnly))
            throw RefDataError(QStringLiteral("Отсутствует описание структур таблиц"));
        return parse(QString::fromUtf8(file.readAll()), QStringLiteral("structures.txt"));
    }();
    return structures;
}

// Returns the first match by file name or by bare name, in any letter case. The pointer belongs to
// this object and must not outlive it.
const TableStructure* TableStructures::find(QStringView fileOrName) const {
    for (const auto& t : tables_)
        if (t.file.compare(fileOrName, Qt::CaseInsensitive) == 0 ||
            t.name().compare(fileOrName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// For callers that cannot go on without the structure: an unknown table throws instead of giving
// null.
const TableStructure& TableStructures::get(QStringView fileOrName) const {
    if (const auto* t = find(fileOrName))
        return *t;
    throw RefDataError(QStringLiteral("Нет описания структуры таблицы ") + fileOrName.toString());
}

// The year matters for the Year folder alone: 1998 lies directly in work\, while 2005 gives
// work\YEAR2005\. The paths are relative and end in a separator; None gives an empty one.
QString tableFolderPath(TableFolder folder, int year) {
    switch (folder) {
        case TableFolder::Year:
            return year == 1998 ? QStringLiteral("work\\")
                                : QStringLiteral("work\\YEAR%1\\").arg(year);
        case TableFolder::Tabl:
            return QStringLiteral("tabl\\");
        case TableFolder::Work:
            return QStringLiteral("work\\");
        case TableFolder::Kladr:
            return QStringLiteral("kladr\\");
        case TableFolder::Ank:
            return QStringLiteral("ank\\");
        case TableFolder::None:
            break;
    }
    return {};
}

void initRefDataResources() {
    initRefDataResourcesOutsideNamespace();
}

}  // namespace melta
