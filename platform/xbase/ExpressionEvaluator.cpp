/*
 * Walks a parsed tree recursively over one row and returns either a Value or, for text, bytes in
 * code page 866. Each public call builds a short-lived Evaluator holding references to the row and
 * the expression text; eval() picks the operation by node and passes operands up as Values. Apart
 * from field values, operand types are not tested again, so the tree must come from a parse
 * against the same structure. The byte path, oem(), has to give the same bytes as converting the
 * text result.
 */
#include "platform/xbase/ExpressionEvaluator.h"

#include "platform/text/CodePage.h"
#include "platform/xbase/Collation.h"
#include "platform/xbase/ExpressionError.h"
#include "platform/xbase/ExpressionFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace melta::xbase {
namespace {

using Type = Value::Type;
using Op = ExpressionOp;

// What a stored byte becomes when read as text and written back: a NUL reads as a blank,
// every other byte of the code page comes back as itself.
using ByteMap = std::array<char, 256>;

// Sends every byte value through the real conversions once, so the table agrees with them. A byte
// that does not come back as exactly one byte is stored as '?'.
ByteMap storedByteMap() {
    ByteMap map{};
    for (int b = 0; b < 256; ++b) {
        const char byte = b == 0 ? ' ' : static_cast<char>(b);
        const QByteArray back = text::toOem(text::fromOem(QByteArrayView(&byte, 1)));
        map[b] = back.size() == 1 ? back[0] : '?';
    }
    return map;
}

void appendStored(QByteArrayView bytes, QByteArray& out) {
    static const ByteMap map = storedByteMap();
    const qsizetype at = out.size();
    out.resize(at + bytes.size());
    char* dst = out.data() + at;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // char may be signed; without the cast a byte from 0x80 up would give a negative index.
        dst[i] = map[static_cast<std::uint8_t>(bytes[i])];
    }
}

// An empty date counts as day 0, so it sorts before any date of our era and equals another empty
// one. Subtracting it from 1 January 2000 gives the whole Julian day number, 2451545.
qint64 dayNumber(const QDate& d) {
    return d.isValid() ? d.toJulianDay() : 0;
}

// Strings compare as with SET EXACT OFF: a left side longer than the right one is cut to its
// length first, so "ABC" = "AB" and any text = "". With exact set, == compares whole texts.
int compareText(const QString& a, const QString& b, bool exact) {
    const QByteArray left = text::toOem(a);
    const QByteArray right = text::toOem(b);
    if (!exact && left.size() > right.size()) {
        return collateCompare(QByteArrayView(left).first(right.size()), right);
    }
    return collateCompare(left, right);
}

// Only a's type picks the branch, so both values must have the same type. False sorts before true.
int compareValues(const Value& a, const Value& b, bool exact) {
    switch (a.type) {
        case Type::Character:
            return compareText(a.text, b.text, exact);
        case Type::Numeric:
            return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        case Type::Date: {
            const qint64 da = dayNumber(a.date);
            const qint64 db = dayNumber(b.date);
            return da < db ? -1 : (da > db ? 1 : 0);
        }
        case Type::Logical:
            return static_cast<int>(a.logical) - static_cast<int>(b.logical);
    }
    return 0;
}

class Evaluator {
public:
    Evaluator(const RowSource& row, const QString& text) : row_(row), text_(text) {}

    Value eval(const ExpressionNode& n) const {
        switch (n.op) {
            case Op::Constant:
                return n.constant;
            case Op::Field:
                return field(n);
            case Op::Call:
                return call(n);
            case Op::Iif:
                // Only the chosen branch is evaluated: with QTY equal to 0, IIF(QTY=0, 0, 10/QTY)
                // gives 0 and does not reach the division.
                return eval(*n.args[eval(*n.args[0]).logical ? 1 : 2]);
            case Op::Negate: {
                const Value v = eval(*n.args[0]);
                // The width is reset to 0, so STR uses its default width instead of the operand's;
                // the decimals stay.
                return Value::numeric(-v.number, 0, v.decimals);
            }
            case Op::Not:
                return Value::ofLogical(!eval(*n.args[0]).logical);
            case Op::And:
                return Value::ofLogical(eval(*n.args[0]).logical && eval(*n.args[1]).logical);
            case Op::Or:
                return Value::ofLogical(eval(*n.args[0]).logical || eval(*n.args[1]).logical);
            case Op::Concat:
                return concat(n);
            case Op::Add:
            case Op::Subtract:
                return sum(n, eval(*n.args[0]), eval(*n.args[1]));
            case Op::Multiply:
            case Op::Divide:
                return product(n, eval(*n.args[0]), eval(*n.args[1]));
            default:
                return relation(n, eval(*n.args[0]), eval(*n.args[1]));
        }
    }

private:
    [[noreturn]] void fail(const ExpressionNode& n, const QString& what) const {
        throw expressionError(text_, what, n.position);
    }

    // A row of another structure can deliver a value of a different type. It is stopped here,
    // since the operators read the Value member of the type settled when parsing.
    Value field(const ExpressionNode& n) const {
        Value v = row_.fieldValue(n.field);
        if (v.type != n.type) {
            fail(n, QStringLiteral("значение поля не того типа, что в структуре таблицы"));
        }
        // A number that brings no width takes the width and decimals held in the node, so that
        // STR(field) can use them instead of the general default.
        if (v.type == Type::Numeric && v.width == 0) {
            v.width = n.constant.width;
            v.decimals = n.constant.decimals;
        }
        return v;
    }

    Value call(const ExpressionNode& n) const {
        // Arguments are evaluated in order before the function runs. Three places suffice for the
        // longest parameter list in the function table; a function with a fourth parameter would
        // need a larger array, as further arguments are cut off.
        std::array<Value, 3> args;
        const int count = static_cast<int>(std::min<std::size_t>(n.args.size(), args.size()));
        for (int i = 0; i < count; ++i) {
            args[i] = eval(*n.args[i]);
        }
        return n.function->eval(args.data(), count, ExpressionCall{row_, text_, n.position});
    }

    Value text(const ExpressionNode& n, QString s) const {
        if (s.size() > kMaxExpressionText) {
            fail(n, QStringLiteral("слишком длинная строка"));
        }
        return Value::character(std::move(s));
    }

    Value concat(const ExpressionNode& n) const {
        QString s;
        s.reserve(n.textLength + 16);
        for (const auto& arg : n.args) {
            s += eval(*arg).text;
            if (s.size() > kMaxExpressionText) {
                fail(n, QStringLiteral("слишком длинная строка"));
            }
        }
        return Value::character(std::move(s));
    }

    // An empty date stays empty whatever is added. A fraction of a day is dropped toward zero, so
    // 1.9 adds one day and -1.9 takes one away.
    Value shiftDate(const ExpressionNode& n, const QDate& d, double days) const {
        if (!d.isValid()) {
            return Value::ofDate(QDate());
        }
        // The bound keeps the cast to qint64 within range, and NaN fails the comparison too; both
        // end as an invalid date and the error below.
        const QDate result = std::fabs(days) < 1e7 ? d.addDays(static_cast<qint64>(days)) : QDate();
        if (!result.isValid()) {
            fail(n, QStringLiteral("дата вне допустимых пределов"));
        }
        return Value::ofDate(result);
    }

    Value sum(const ExpressionNode& n, const Value& a, const Value& b) const {
        const bool plus = n.op == Op::Add;
        if (a.type == Type::Character) {
            if (plus) {
                return text(n, a.text + b.text);
            }
            // The blanks that end the left side move to the end of the result.
            qsizetype kept = a.text.size();
            // For "AB  " - "CD" kept drops from 4 to 2 and the result is "ABCD  ", as long as both
            // sides together.
            while (kept > 0 && a.text[kept - 1] == QLatin1Char(' ')) {
                --kept;
            }
            return text(
                n, a.text.left(kept) + b.text + QString(a.text.size() - kept, QLatin1Char(' ')));
        }
        // Must come before the single-date case, which would read b.number of a date.
        if (a.type == Type::Date && b.type == Type::Date) {
            return Value::numeric(static_cast<double>(dayNumber(a.date) - dayNumber(b.date)));
        }
        if (a.type == Type::Date) {
            return shiftDate(n, a.date, plus ? b.number : -b.number);
        }
        if (b.type == Type::Date) {
            return shiftDate(n, b.date, a.number);
        }
        const double r = plus ? a.number + b.number : a.number - b.number;
        return Value::numeric(r, 0, std::max(a.decimals, b.decimals));
    }

    Value product(const ExpressionNode& n, const Value& a, const Value& b) const {
        if (n.op == Op::Multiply) {
            // Decimals only steer how the number is later written; the product itself is not
            // rounded. 1.25 * 0.5 has 2 + 1 = 3 decimals, giving 0.625.
            return Value::numeric(a.number * b.number, 0, std::min(a.decimals + b.decimals, 15));
        }
        if (b.number == 0) {
            fail(n, QStringLiteral("деление на ноль"));
        }
        // At least two decimals, so 10 / 4 is written 2.50.
        return Value::numeric(a.number / b.number, 0, std::max({a.decimals, b.decimals, 2}));
    }

    Value relation(const ExpressionNode& n, const Value& a, const Value& b) const {
        switch (n.op) {
            case Op::Equal:
                return Value::ofLogical(compareValues(a, b, false) == 0);
            case Op::ExactEqual:
                return Value::ofLogical(compareValues(a, b, true) == 0);
            case Op::NotEqual:
                return Value::ofLogical(compareValues(a, b, false) != 0);
            case Op::Less:
                return Value::ofLogical(compareValues(a, b, false) < 0);
            case Op::Greater:
                return Value::ofLogical(compareValues(a, b, false) > 0);
            case Op::LessEqual:
                return Value::ofLogical(compareValues(a, b, false) <= 0);
            case Op::GreaterEqual:
                return Value::ofLogical(compareValues(a, b, false) >= 0);
            case Op::Contains:
                // An empty left side is found nowhere, unlike in QString::contains(), which finds
                // it in any text.
                return Value::ofLogical(!a.text.isEmpty() && b.text.contains(a.text));
            default:
                fail(n, QStringLiteral("неизвестная операция"));
        }
    }

public:
    // A chain is converted part by part, so character fields the row holds as bytes skip QString;
    // any other node goes through appendOem() as a whole.
    QByteArray oem(const ExpressionNode& n) const {
        QByteArray out;
        if (n.op != Op::Concat) {
            appendOem(n, out);
            return out;
        }
        out.reserve(n.textLength + 16);
        for (const auto& arg : n.args) {
            appendOem(*arg, out);
            if (out.size() > kMaxExpressionText) {
                concat(n);  // fails as the text does
            }
        }
        return out;
    }

private:
    void appendOem(const ExpressionNode& n, QByteArray& out) const {
        QByteArrayView stored;
        // storedText() is asked last, once the node is known to be a character field; when it
        // returns false the value's text is converted instead.
        if (n.op == Op::Field && n.type == Type::Character && row_.storedText(n.field, stored)) {
            appendStored(stored, out);
            return;
        }
        out += text::toOem(eval(n).text);
    }

    const RowSource& row_;
    const QString& text_;
};

}  // namespace

Value ExpressionEvaluator::evaluate(const ExpressionNode& node, const RowSource& row,
                                    const QString& text) {
    return Evaluator(row, text).eval(node);
}

QByteArray ExpressionEvaluator::evaluateOem(const ExpressionNode& node, const RowSource& row,
                                            const QString& text) {
    return Evaluator(row, text).oem(node);
}

}  // namespace melta::xbase
