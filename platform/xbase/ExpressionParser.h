#pragma once
// Builds the typed tree of an expression text: names bound to the fields of a structure,
// functions to the engine's list, every operator and argument type checked. Nesting is limited
// (kMaxExpressionDepth), so neither parsing nor evaluating can exhaust the stack. Throws
// XbaseError naming the text and the position of the fault.
//
// Two limits: kMaxExpressionDepth for what nests in the text (parentheses, arguments, unary
// operators), kMaxExpressionTree for the depth of the tree, which a long chain of binary
// operators (a filter of many .OR. terms) makes deep without nesting.

#include "platform/xbase/Expression.h"
#include "platform/xbase/ExpressionNode.h"

#include <memory>

namespace melta::xbase {

constexpr int kMaxExpressionDepth = 100;
constexpr int kMaxExpressionTree = 500;

class ExpressionParser {
public:
    static std::unique_ptr<const ExpressionNode> parse(const QString& text,
                                                       const RowSource& fields);
};

}  // namespace melta::xbase
