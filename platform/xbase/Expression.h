#pragma once
// xBase expressions: index keys, FOR conditions and filters. A text is parsed once into a
// tree, with field names bound to field numbers of one table's structure, and evaluated per
// row. Only the engine's own list of functions exists, so an expression reads the row and
// nothing else. A faulty text is an XbaseError naming the text and the place; evaluation
// never crashes (a type mismatch is an XbaseError too).
//
// The language: field names and function names in any letter case; literals 12, 1.5, "text",
// 'text', .T. .F. .Y. .N.; operators by falling precedence: unary - +; * /; + -; the
// comparisons = == <> # != < > <= >= $; .NOT. (also !); .AND. and .OR. (both stop once the
// left side decides). + joins texts, adds numbers, adds days to a date; - on texts moves the
// left side's trailing blanks to the end; date - date is days. Strings compare by the collation
// over their 866 bytes, every comparison but == as with SET EXACT OFF (a left side longer than
// the right is cut to its length), == whole texts. Functions: STR DTOS DTOC PADL PADR RTRIM TRIM
// LTRIM ALLTRIM UPPER LOWER SUBSTR LEFT RIGHT AT IIF RECNO DELETED CHR VAL EMPTY LEN SPACE YEAR
// MONTH. Types are checked when parsing, so resultType() is known before any row is read. Callers
// keep the RowSource of parse() and of evaluate() over the same table structure.

#include "platform/xbase/Value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>

namespace melta::xbase {

struct ExpressionNode;

struct FieldInfo {
    QString name;     // upper case
    char type = 'C';  // C, N, D, L
    int length = 0;
    int decimals = 0;
};

// What an expression sees of a table: its fields by name, and of the current row the field
// values, the record number and the deletion mark.
class RowSource {
public:
    virtual ~RowSource() = default;
    // Field number of a name in any letter case, or nullopt.
    virtual std::optional<int> fieldIndex(QStringView name) const = 0;
    virtual FieldInfo fieldInfo(int index) const = 0;
    virtual Value fieldValue(int index) const = 0;
    virtual std::uint32_t recNo() const = 0;
    virtual bool deleted() const = 0;
    // The bytes (code page 866) a character field holds, where the row has them; false when
    // it does not, and fieldValue() gives the text.
    virtual bool storedText(int /*index*/, QByteArrayView& /*bytes*/) const { return false; }
};

class Expression {
public:
    // Parses text with field names resolved against fields (its row values are not read).
    // Throws XbaseError.
    static Expression parse(const QString& text, const RowSource& fields);

    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;
    Expression(const Expression&);
    Expression& operator=(const Expression&);
    ~Expression();

    Value evaluate(const RowSource& row) const;  // throws XbaseError
    bool isTrue(const RowSource& row) const;     // a Logical result; throws when not Logical
    // A Character result in code page 866, the bytes of toOem(evaluate(row).text): fields
    // the row holds as bytes are copied without a round trip through QString. Throws
    // XbaseError as evaluate() does.
    QByteArray evaluateOem(const RowSource& row) const;
    Value::Type resultType() const;
    const QString& text() const { return text_; }

private:
    using Node = ExpressionNode;
    Expression(QString text, std::shared_ptr<const Node> root);
    QString text_;
    std::shared_ptr<const Node> root_;
};

// A string literal holding value, delimited by " or ' (whichever the value lacks; " first).
// Throws XbaseError for a value that holds both.
QString quoteLiteral(const QString& value);

}  // namespace melta::xbase
