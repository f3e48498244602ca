#pragma once
// The parsed tree of an expression, shared by the parser and the evaluator; not for callers of
// Expression. A tree is immutable once built, every node carries the type it yields (checked
// when parsing) and the 1-based position of its token in the text for messages.

#include "platform/xbase/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace melta::xbase {

struct ExpressionFunction;

enum class ExpressionOp : std::uint8_t {
    Constant,
    Field,
    Call,
    Iif,
    Negate,
    Not,
    And,
    Or,
    Add,
    Concat,  // text + text + ..., flattened into one node of n arguments
    Subtract,
    Multiply,
    Divide,
    Equal,       // =, strings as with SET EXACT OFF
    ExactEqual,  // ==
    NotEqual,    // <> # !=, the negation of =
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Contains,  // $
};

struct ExpressionNode {
    ExpressionOp op = ExpressionOp::Constant;
    Value::Type type = Value::Type::Character;
    int position = 0;
    int depth = 1;  // of the subtree rooted here
    Value constant;
    int field = -1;      // Field: the field number; width and decimals in constant
    int textLength = 0;  // a Character node's likely length, 0 when not known
    const ExpressionFunction* function = nullptr;
    std::vector<std::unique_ptr<const ExpressionNode>> args;
};

}  // namespace melta::xbase
