/*
 * Reads reference books, which are text tables with cells separated by "|", into typed rows
 * checked against a table structure. builtIn loads a book from the program's resources and passes
 * it to parse, which needs a fields line before any data and throws RefDataError at the first
 * fault, so a partly read book is never returned. value then serves the cells, filling in an empty
 * value for table fields that the book does not list.
 */
#include "core/RefBook.h"

#include "core/RefDataError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace melta {

namespace {

QString fault(const QString& source, int line, const QString& what) {
    return QStringLiteral("Ошибка в справочнике %1, строка %2: %3").arg(source).arg(line).arg(what);
}

// Converts a text of the book to a value of the field; an empty optional means it does not fit.
std::optional<xbase::Value> convert(const QString& text, const xbase::FieldInfo& f) {
    switch (f.type) {
        case 'C':
            // Text that is too long is refused, not cut, and its blanks are kept.
            if (text.size() > f.length)
                return std::nullopt;
            return xbase::Value::character(text);
        case 'N': {
            if (text.isEmpty())
                return xbase::Value::numeric(0, f.length, f.decimals);
            // Only plain digits with an optional minus and decimal point pass; an exponent, a plus
            // sign, a comma or a blank is refused.
            static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
            if (!number.match(text).hasMatch())
                return std::nullopt;
            const int point = text.indexOf(QLatin1Char('.'));
            // Decimals are counted as written: "12.50" has its point at 2 and a size of 5, which
            // gives 2. Too many are refused, not rounded.
            const int decimals = point < 0 ? 0 : static_cast<int>(text.size()) - point - 1;
            if (decimals > f.decimals)
                return std::nullopt;
            const double n = text.toDouble();
            // The point and the decimals take their places out of the length, and a minus sign
            // takes one more. A field of length 7 with 2 decimals has 4 whole digits, so 9999.99
            // fits, -999.99 fits and -1000 does not.
            const int intDigits = f.length - (f.decimals > 0 ? f.decimals + 1 : 0);
            if (std::fabs(n) >= std::pow(10.0, n < 0 ? intDigits - 1 : intDigits))
                return std::nullopt;
            return xbase::Value::numeric(n, f.length, f.decimals);
        }
        case 'L':
            if (text == QLatin1String("T"))
                return xbase::Value::ofLogical(true);
            if (text == QLatin1String("F"))
                return xbase::Value::ofLogical(false);
            // Unlike a number or a date, a logical cell may not be empty.
            return std::nullopt;
        case 'D': {
            if (text.isEmpty())
                return xbase::Value::ofDate(QDate());
            const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid())
                return std::nullopt;
            return xbase::Value::ofDate(d);
        }
    }
    // A field of any other type cannot be filled from a book, so its cells are refused.
    return std::nullopt;
}

}  // namespace

// The value of a field that has no cell: zero in the field's own width, a null date, false, or
// empty text for all other types.
xbase::Value emptyValue(const xbase::FieldInfo& field) {
    switch (field.type) {
        case 'N':
            return xbase::Value::numeric(0, field.length, field.decimals);
        case 'D':
            return xbase::Value::ofDate(QDate());
        case 'L':
            return xbase::Value::ofLogical(false);
        default:
            return xbase::Value::character(QString());
    }
}

RefBook RefBook::parse(const QString& text, const QString& sourceName,
                       const TableStructure& structure) {
    RefBook book;
    book.table_ = structure.file;
    // The whole structure is kept so that value can answer for fields outside the book.
    book.structure_ = structure;
    bool haveFields = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Skipped lines are counted too, so the number in a fault message matches the line in the
        // text.
        const int lineNo = n + 1;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("fields "))) {
            if (haveFields)
                throw RefDataError(
                    fault(sourceName, lineNo, QStringLiteral("строка fields повторена")));
            // The 7 is the length of "fields " with its blank. "fields A|B|source" gives three
            // names, of which the first two become fields; at least one field is required before
            // source.
            const QStringList names = line.mid(7).split(QLatin1Char('|'));
            if (names.size() < 2 || names.last() != QLatin1String("source"))
                throw RefDataError(fault(sourceName, lineNo,
                                         QStringLiteral("последним столбцом должен быть source")));
            for (int i = 0; i + 1 < names.size(); ++i) {
                const auto index = structure.fieldIndex(names[i]);
                if (!index)
                    throw RefDataError(fault(
                        sourceName, lineNo,
                        QStringLiteral("в таблице %1 нет поля %2").arg(structure.file, names[i])));
                // The name is taken from the structure, not from the header, and value looks it up
                // in that spelling. fields_ and infos_ grow together, because cells are matched to
                // both by position.
                book.fields_.append(structure.fields[*index].info.name);
                book.infos_.append(structure.fields[*index].info);
            }
            haveFields = true;
            continue;
        }
        if (!haveFields)
            throw RefDataError(
                fault(sourceName, lineNo, QStringLiteral("строка данных до строки fields")));
        // There is no escape for the separator, so a cell cannot contain "|". The extra column
        // expected below is the source.
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() != book.fields_.size() + 1)
            throw RefDataError(fault(sourceName, lineNo,
                                     QStringLiteral("ожидается %1 столбцов, а их %2")
                                         .arg(book.fields_.size() + 1)
                                         .arg(cells.size())));
        if (cells.last().trimmed().isEmpty())
            throw RefDataError(fault(sourceName, lineNo, QStringLiteral("не указан источник")));
        QList<xbase::Value> values;
        for (int i = 0; i < book.fields_.size(); ++i) {
            const auto v = convert(cells[i], book.infos_[i]);
            if (!v)
                throw RefDataError(fault(
                    sourceName, lineNo,
                    QStringLiteral("значение \"%1\" не подходит полю %2 (%3 %4.%5)")
                        .arg(cells[i], book.fields_[i], QString(QLatin1Char(book.infos_[i].type)))
                        .arg(book.infos_[i].length)
                        .arg(book.infos_[i].decimals)));
            values.append(*v);
        }
        // rows_ and sources_ get one entry each per data line and must stay in step.
        book.rows_.append(values);
        book.sources_.append(cells.last().trimmed());
    }
    // A text with only blanks and comments fails here, while a fields line with no data after it
    // gives a valid empty book.
    if (!haveFields)
        throw RefDataError(fault(sourceName, lines.size(), QStringLiteral("нет строки fields")));
    return book;
}

RefBook RefBook::builtIn(const QString& bookName) {
    initRefDataResources();
    QFile file(QStringLiteral(":/refdata/books/%1.txt").arg(bookName));
    if (!file.open(QIODevice::ReadOnly))
        throw RefDataError(QStringLiteral("Отсутствует справочник ") + bookName);
    // Books for different years share one table structure: a name such as X_2004 looks up table X.
    // Only an underscore and four digits at the end are removed.
    static const QRegularExpression yearSuffix(QStringLiteral("_[0-9]{4}$"));
    QString table = bookName;
    table.remove(yearSuffix);
    return parse(QString::fromUtf8(file.readAll()), bookName + QStringLiteral(".txt"),
                 TableStructures::builtIn().get(table));
}

QStringList RefBook::builtInNames() {
    initRefDataResources();
    QStringList names;
    for (const QString& f :
         QDir(QStringLiteral(":/refdata/books")).entryList(QDir::Files, QDir::Name))
        names.append(f.chopped(4));
    return names;
}

xbase::Value RefBook::value(int row, const QString& field) const {
    // A field the book lists comes from the row, which must be a valid index because it is not
    // checked. A field known only to the structure gives its empty value, and an unknown name
    // gives a default Value.
    const int i = static_cast<int>(fields_.indexOf(field));
    if (i >= 0)
        return rows_[row][i];
    const auto index = structure_.fieldIndex(field);
    return index ? emptyValue(structure_.fields[*index].info) : xbase::Value();
}

}  // namespace melta
