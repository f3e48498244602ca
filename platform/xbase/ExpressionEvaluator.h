#pragma once
// Evaluates a parsed tree over one row. The tree's types were checked when parsing; a row
// whose values do not have the types of the structure the tree was bound to, a division by
// zero or a text past the length limit is an XbaseError naming the expression.

#include "platform/xbase/Expression.h"
#include "platform/xbase/ExpressionNode.h"

namespace melta::xbase {

class ExpressionEvaluator {
public:
    static Value evaluate(const ExpressionNode& node, const RowSource& row, const QString& text);
    // The text of a Character node in code page 866 (see Expression::evaluateOem).
    static QByteArray evaluateOem(const ExpressionNode& node, const RowSource& row,
                                  const QString& text);
};

}  // namespace melta::xbase
