/*
 * Holds an expression's text together with its parsed tree and passes each evaluation on to the
 * evaluator, which gets the text only to name it in errors. The tree is const and shared, so
 * copies are cheap and one parse serves many rows. A moved-from object has no tree, and evaluating
 * it throws instead of reading a null pointer.
 */
#include "platform/xbase/Expression.h"

#include "platform/xbase/ExpressionError.h"
#include "platform/xbase/ExpressionEvaluator.h"
#include "platform/xbase/ExpressionNode.h"
#include "platform/xbase/ExpressionParser.h"
#include "platform/xbase/XbaseError.h"

namespace melta::xbase {

Expression Expression::parse(const QString& text, const RowSource& fields) {
    return Expression(text, ExpressionParser::parse(text, fields));
}

Expression::Expression(QString text, std::shared_ptr<const Node> root)
    : text_(std::move(text)), root_(std::move(root)) {}

Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::Expression(const Expression&) = default;
Expression& Expression::operator=(const Expression&) = default;
Expression::~Expression() = default;

Value Expression::evaluate(const RowSource& row) const {
    if (!root_) {
        throw expressionError(text_, QStringLiteral("выражение не разобрано"));
    }
    return ExpressionEvaluator::evaluate(*root_, row, text_);
}

QByteArray Expression::evaluateOem(const RowSource& row) const {
    if (!root_) {
        throw expressionError(text_, QStringLiteral("выражение не разобрано"));
    }
    return ExpressionEvaluator::evaluateOem(*root_, row, text_);
}

// The type is tested after evaluation, so a fault inside the expression is reported before the
// complaint about a non-logical result.
bool Expression::isTrue(const RowSource& row) const {
    const Value v = evaluate(row);
    if (v.type != Value::Type::Logical) {
        throw expressionError(text_, QStringLiteral("значение выражения не логическое"));
    }
    return v.logical;
}

Value::Type Expression::resultType() const {
    return root_ ? root_->type : Value::Type::Character;
}

// Nothing is escaped, the delimiter is simply the quote the value lacks: 5" becomes '5"', and an
// empty value becomes a pair of double quotes.
QString quoteLiteral(const QString& value) {
    if (!value.contains(QLatin1Char('"'))) {
        return QLatin1Char('"') + value + QLatin1Char('"');
    }
    if (!value.contains(QLatin1Char('\''))) {
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    }
    throw XbaseError(
        QStringLiteral("Текст [%1] содержит кавычки обоих видов и не может войти в выражение")
            .arg(value));
}

}  // namespace melta::xbase
