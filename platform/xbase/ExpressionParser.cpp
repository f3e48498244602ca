/*
 * Builds a typed expression tree from text by recursive descent. The constructor tokenizes the
 * whole text, then run() descends from parseOr through AND, NOT, relations, sums, products and
 * unary signs to parsePrimary, each level calling the next tighter one. Types are checked as nodes
 * are made, from operand types, field descriptions and function signatures, so a mismatch is
 * reported at parse time with its position. The methods share one token index that moves forward,
 * and two separate limits bound the recursion of the descent and the depth of the tree.
 */
#include "platform/xbase/ExpressionParser.h"

#include "platform/xbase/ExpressionError.h"
#include "platform/xbase/ExpressionFunctions.h"
#include "platform/xbase/ExpressionLexer.h"

#include <algorithm>
#include <cstring>

namespace melta::xbase {
namespace {

using Type = Value::Type;
using NodePtr = std::unique_ptr<ExpressionNode>;

QString typeName(Type t) {
    switch (t) {
        case Type::Character:
            return QStringLiteral("строка");
        case Type::Numeric:
            return QStringLiteral("число");
        case Type::Date:
            return QStringLiteral("дата");
        case Type::Logical:
            return QStringLiteral("логическое");
    }
    return {};
}

// Serves one parse: index_ and nesting_ are not reset, so a second run() on the same object would
// not start over.
class Parser {
public:
    Parser(const QString& text, const RowSource& fields)
        : text_(text), fields_(fields), tokens_(ExpressionLexer::tokenize(text)) {}

    NodePtr run() {
        if (peek().kind == TokenKind::End) {
            fail(QStringLiteral("пустое выражение"), 0);
        }
        NodePtr root = parseOr();
        // A complete expression followed by another token stops here: in A B the field A parses,
        // and the error points at B.
        if (peek().kind != TokenKind::End) {
            fail(QStringLiteral("лишний текст после выражения"), peek().position);
        }
        return root;
    }

private:
    // Counts the nesting of the descent: parentheses, arguments, unary operators.
    class Nesting {
    public:
        // The limit is tested before the descent goes deeper, so it bounds the call stack. When it
        // throws, the destructor does not run and the count stays raised, but the exception also
        // ends the parse.
        explicit Nesting(Parser& p) : p_(p) {
            if (++p_.nesting_ > kMaxExpressionDepth) {
                p_.fail(QStringLiteral("слишком глубокая вложенность"), p_.peek().position);
            }
        }
        ~Nesting() { --p_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& p_;
    };

    [[noreturn]] void fail(const QString& what, int position) const {
        throw expressionError(text_, what, position);
    }

    const Token& peek() const { return tokens_[index_]; }
    // Stays on End instead of stepping past it, so peek() has a valid index even after an error at
    // the end of the text. The references returned remain valid during later parsing because
    // tokens_ is not changed after construction.
    const Token& take() {
        const Token& t = tokens_[index_];
        if (t.kind != TokenKind::End) {
            ++index_;
        }
        return t;
    }

    NodePtr node(ExpressionOp op, Type type, int position) {
        auto n = std::make_unique<ExpressionNode>();
        n->op = op;
        n->type = type;
        n->position = position;
        return n;
    }

    NodePtr withArgs(NodePtr n, NodePtr a, NodePtr b = nullptr) {
        // Depth is read before a is moved into the node; a must not be null, while b is absent for
        // unary operators.
        int depth = a->depth;
        n->args.push_back(std::move(a));
        if (b) {
            depth = std::max(depth, b->depth);
            n->args.push_back(std::move(b));
        }
        return finish(std::move(n), depth);
    }

    // Limits the finished tree, which nesting_ cannot do: 1+2+3 has no nesting, yet its depth is
    // 3, because constants have depth 1, the first sum 2 and the second 3. Owned children are
    // destroyed recursively, so a long chain would otherwise cost stack as well.
    NodePtr finish(NodePtr n, int childDepth) {
        n->depth = childDepth + 1;
        if (n->depth > kMaxExpressionTree) {
            fail(QStringLiteral("слишком сложное выражение"), n->position);
        }
        return n;
    }

    [[noreturn]] void mismatch(const Token& op, Type a, Type b) const {
        fail(QStringLiteral("несовместимые типы (%1 и %2)").arg(typeName(a), typeName(b)),
             op.position);
    }

    NodePtr parseOr() {
        NodePtr left = parseAnd();
        // The loop makes equal operators group to the left: A .OR. B .OR. C becomes (A .OR. B)
        // .OR. C. The other binary levels work the same way.
        while (peek().kind == TokenKind::Or) {
            const Token& op = take();
            NodePtr right = parseAnd();
            left = logicalPair(ExpressionOp::Or, op, std::move(left), std::move(right));
        }
        return left;
    }

    NodePtr parseAnd() {
        NodePtr left = parseNot();
        while (peek().kind == TokenKind::And) {
            const Token& op = take();
            NodePtr right = parseNot();
            left = logicalPair(ExpressionOp::And, op, std::move(left), std::move(right));
        }
        return left;
    }

    NodePtr logicalPair(ExpressionOp o, const Token& op, NodePtr left, NodePtr right) {
        if (left->type != Type::Logical || right->type != Type::Logical) {
            mismatch(op, left->type, right->type);
        }
        return withArgs(node(o, Type::Logical, op.position), std::move(left), std::move(right));
    }

    // The operand goes down to parseRelation, so NOT binds looser than a comparison: .NOT. A = B
    // negates the result of A = B. Recursing into itself allows a repeated NOT.
    NodePtr parseNot() {
        if (peek().kind != TokenKind::Not) {
            return parseRelation();
        }
        const Token& op = take();
        Nesting nesting(*this);
        NodePtr operand = parseNot();
        if (operand->type != Type::Logical) {
            fail(QStringLiteral("отрицание не логического значения (%1)")
                     .arg(typeName(operand->type)),
                 op.position);
        }
        return withArgs(node(ExpressionOp::Not, Type::Logical, op.position), std::move(operand));
    }

    // Sets op only when it returns true; the caller must not read it otherwise.
    static bool relationOp(TokenKind k, ExpressionOp& op) {
        switch (k) {
            case TokenKind::Equal:
                op = ExpressionOp::Equal;
                return true;
            case TokenKind::ExactEqual:
                op = ExpressionOp::ExactEqual;
                return true;
            case TokenKind::NotEqual:
                op = ExpressionOp::NotEqual;
                return true;
            case TokenKind::Less:
                op = ExpressionOp::Less;
                return true;
            case TokenKind::Greater:
                op = ExpressionOp::Greater;
                return true;
            case TokenKind::LessEqual:
                op = ExpressionOp::LessEqual;
                return true;
            case TokenKind::GreaterEqual:
                op = ExpressionOp::GreaterEqual;
                return true;
            case TokenKind::Dollar:
                op = ExpressionOp::Contains;
                return true;
            default:
                return false;
        }
    }

    NodePtr parseRelation() {
        NodePtr left = parseSum();
        ExpressionOp o;
        // A comparison yields Logical, which becomes the left side of the next one. So 1 < 2 = .T.
        // is accepted, while 1 < 2 < 3 is a mismatch of Logical and Numeric.
        while (relationOp(peek().kind, o)) {
            const Token& op = take();
            NodePtr right = parseSum();
            const bool same = left->type == right->type;
            // Both sides must have one type, and $ also needs text; checking the left is enough
            // once the types are known to be equal.
            if (!same || (o == ExpressionOp::Contains && left->type != Type::Character)) {
                mismatch(op, left->type, right->type);
            }
            left = withArgs(node(o, Type::Logical, op.position), std::move(left), std::move(right));
        }
        return left;
    }

    NodePtr parseSum() {
        NodePtr left = parseProduct();
        while (peek().kind == TokenKind::Plus || peek().kind == TokenKind::Minus) {
            const Token& op = take();
            NodePtr right = parseProduct();
            const bool plus = op.kind == TokenKind::Plus;
            const Type a = left->type;
            const Type b = right->type;
            Type result = a;
            // Allowed pairs: text with text and number with number keep their type; date plus or
            // minus number, and number plus date, give a date; date minus date gives a number.
            // Number minus date, date plus date and anything with a logical value are mismatches.
            if (a == b && (a == Type::Character || a == Type::Numeric)) {
                result = a;
            } else if (a == Type::Date && b == Type::Numeric) {
                result = Type::Date;
            } else if (plus && a == Type::Numeric && b == Type::Date) {
                result = Type::Date;
            } else if (!plus && a == Type::Date && b == Type::Date) {
                result = Type::Numeric;
            } else {
                mismatch(op, a, b);
            }
            // Only text joined by + is flattened; text joined by - stays an ordinary two-argument
            // Subtract node.
            if (plus && result == Type::Character) {
                left = concat(op, std::move(left), std::move(right));
            } else {
                const bool text = result == Type::Character;
                // The lengths must be read here, before both operands are moved into the new node.
                const int length = text ? left->textLength + right->textLength : 0;
                left = withArgs(
                    node(plus ? ExpressionOp::Add : ExpressionOp::Subtract, result, op.position),
                    std::move(left), std::move(right));
                left->textLength = length;
            }
        }
        return left;
    }

    // Text + text + ... is one node, so a key of many fields is built in one allocation.
    NodePtr concat(const Token& op, NodePtr left, NodePtr right) {
        // The first + wraps the left operand in a one-argument Concat, and later ones append to
        // it, so "a"+"b"+"c" is one node with three arguments. Parentheses leave no node, so
        // ("a"+"b")+"c" comes out the same, but in "a"+("b"+"c") the right Concat stays nested as
        // one argument.
        if (left->op != ExpressionOp::Concat) {
            const int length = left->textLength;
            left =
                withArgs(node(ExpressionOp::Concat, Type::Character, op.position), std::move(left));
            // The wrapper starts with length 0, so the operand's length is carried over before the
            // right one is added.
            left->textLength = length;
        }
        left->textLength = std::min(left->textLength + right->textLength, kMaxExpressionText);
        // left->depth - 1 is the depth of its deepest argument, since finish() adds the node's own
        // level again. Three constants give max(2 - 1, 1) = 1 and a depth of 2 however many more
        // are appended, so a long key does not run into the tree limit.
        const int depth = std::max(left->depth - 1, right->depth);
        left->args.push_back(std::move(right));
        return finish(std::move(left), depth);
    }

    NodePtr parseProduct() {
        NodePtr left = parseUnary();
        while (peek().kind == TokenKind::Star || peek().kind == TokenKind::Slash) {
            const Token& op = take();
            NodePtr right = parseUnary();
            if (left->type != Type::Numeric || right->type != Type::Numeric) {
                mismatch(op, left->type, right->type);
            }
            const ExpressionOp o =
                op.kind == TokenKind::Star ? ExpressionOp::Multiply : ExpressionOp::Divide;
            left = withArgs(node(o, Type::Numeric, op.position), std::move(left), std::move(right));
        }
        return left;
    }

    // Signs bind tighter than * and /, so -2*3 is (-2)*3. Each sign recurses, which is why it
    // counts as nesting.
    NodePtr parseUnary() {
        if (peek().kind != TokenKind::Minus && peek().kind != TokenKind::Plus) {
            return parsePrimary();
        }
        const Token& op = take();
        Nesting nesting(*this);
        NodePtr operand = parseUnary();
        if (operand->type != Type::Numeric) {
            fail(QStringLiteral("знак %1 перед значением типа %2")
                     .arg(op.kind == TokenKind::Minus ? QStringLiteral("-") : QStringLiteral("+"),
                          typeName(operand->type)),
                 op.position);
        }
        if (op.kind == TokenKind::Plus) {
            // A unary plus leaves no node; it has served its purpose once the operand is known to
            // be numeric.
            return operand;
        }
        return withArgs(node(ExpressionOp::Negate, Type::Numeric, op.position), std::move(operand));
    }

    NodePtr constant(Value v, int position) {
        NodePtr n = node(ExpressionOp::Constant, v.type, position);
        n->constant = std::move(v);
        return n;
    }

    NodePtr textConstant(const Token& t) {
        NodePtr n = constant(Value::character(t.text), t.position);
        n->textLength = static_cast<int>(t.text.size());
        return n;
    }

    NodePtr parsePrimary() {
        const Token& t = take();
        switch (t.kind) {
            case TokenKind::Number:
                return number(t);
            case TokenKind::String:
                if (t.text.size() > kMaxExpressionText) {
                    fail(QStringLiteral("слишком длинная строка"), t.position);
                }
                return textConstant(t);
            case TokenKind::True:
            case TokenKind::False:
                return constant(Value::ofLogical(t.kind == TokenKind::True), t.position);
            case TokenKind::Name:
                // The parenthesis alone decides between call and field, so a field may share its
                // name with a function.
                if (peek().kind == TokenKind::LeftParen) {
                    return call(t);
                }
                return field(t);
            // Parentheses restart at the loosest level and return the inner node itself; grouping
            // lives on in the shape of the tree.
            case TokenKind::LeftParen: {
                Nesting nesting(*this);
                NodePtr inner = parseOr();
                expectClose();
                return inner;
            }
            case TokenKind::End:
                // fail() does not return, so neither this case nor the next needs a break or a
                // value.
                fail(QStringLiteral("выражение оборвано"), t.position);
            default:
                fail(QStringLiteral("ожидалось значение"), t.position);
        }
    }

    void expectClose() {
        if (peek().kind != TokenKind::RightParen) {
            fail(peek().kind == TokenKind::End ? QStringLiteral("не закрыта скобка")
                                               : QStringLiteral("ожидалась )"),
                 peek().position);
        }
        take();
    }

    NodePtr number(const Token& t) {
        bool ok = false;
        const double n = t.text.toDouble(&ok);
        if (!ok) {
            fail(QStringLiteral("неверное число %1").arg(t.text.left(40)), t.position);
        }
        const qsizetype point = t.text.indexOf(QLatin1Char('.'));
        // Decimals are counted as written, not taken from the value: 1.50 gives 2 although it
        // equals 1.5, and .5 gives 1. A literal with more than 15 is recorded as having 15; its
        // value is not cut.
        const int decimals = point < 0 ? 0 : static_cast<int>(t.text.size() - point - 1);
        return constant(Value::numeric(n, 0, std::min(decimals, 15)), t.position);
    }

    NodePtr field(const Token& t) {
        const std::optional<int> index = fields_.fieldIndex(t.text);
        if (!index) {
            fail(QStringLiteral("неизвестное поле %1").arg(t.text), t.position);
        }
        const FieldInfo info = fields_.fieldInfo(*index);
        // A placeholder rather than data: it supplies the node's type and, for a numeric field,
        // the width and decimals. The row's value is not read while parsing.
        Value shape;
        switch (info.type) {
            case 'C':
                shape = Value::character(QString());
                break;
            case 'N':
            case 'F':
                shape = Value::numeric(0, info.length, info.decimals);
                break;
            case 'D':
                shape = Value::ofDate(QDate());
                break;
            case 'L':
                shape = Value::ofLogical(false);
                break;
            default:
                // A field of another type is refused only when an expression names it; the rest of
                // the table stays usable.
                fail(QStringLiteral("поле %1 недопустимого типа").arg(t.text), t.position);
        }
        NodePtr n = node(ExpressionOp::Field, shape.type, t.position);
        n->field = *index;
        // The declared width serves as the estimate, kept between 0 and kMaxExpressionText.
        n->textLength = info.type == 'C' ? std::clamp(info.length, 0, kMaxExpressionText) : 0;
        n->constant = std::move(shape);
        return n;
    }

    NodePtr call(const Token& name) {
        const ExpressionFunction* f = findExpressionFunction(name.text);
        if (f == nullptr) {
            fail(QStringLiteral("неизвестная функция %1").arg(name.text), name.position);
        }
        // parsePrimary has already seen the parenthesis, so it is taken without a check.
        take();  // (
        Nesting nesting(*this);
        const int maxArgs = static_cast<int>(std::strlen(f->params));
        NodePtr n =
            node(isIif(f) ? ExpressionOp::Iif : ExpressionOp::Call, f->result, name.position);
        n->function = f;
        int depth = 0;
        // Runs parallel to n->args and holds the first token of each argument. The argument node's
        // own position may be that of an operator inside it: for A+1 it is the plus.
        std::vector<int> positions;
        // An empty list skips the loop, since parseOr needs a value. For the same reason a comma
        // right before the closing parenthesis is an error.
        if (peek().kind != TokenKind::RightParen) {
            while (true) {
                positions.push_back(peek().position);
                NodePtr arg = parseOr();
                depth = std::max(depth, arg->depth);
                n->args.push_back(std::move(arg));
                if (peek().kind != TokenKind::Comma) {
                    break;
                }
                take();
            }
        }
        expectClose();
        const int count = static_cast<int>(n->args.size());
        // Must precede the type checks: count is then at most the length of params, so
        // checkArgument indexes it within bounds.
        if (count < f->minArgs || count > maxArgs) {
            fail(QStringLiteral("неверное число аргументов функции %1").arg(f->name),
                 name.position);
        }
        for (int i = 0; i < count; ++i) {
            checkArgument(*f, i, n->args[i]->type, positions[i]);
        }
        if (isIif(f)) {
            // Reading arguments 1 and 2 relies on the function table requiring three for IIF. The
            // common type of the branches then replaces the result type from the table, so the
            // enclosing operators check against the real one.
            if (n->args[1]->type != n->args[2]->type) {
                fail(QStringLiteral("ветви IIF разных типов (%1 и %2)")
                         .arg(typeName(n->args[1]->type), typeName(n->args[2]->type)),
                     positions[2]);
            }
            n->type = n->args[1]->type;
        }
        // A call without arguments passes 0 and gets depth 1, the same as a constant or a field.
        return finish(std::move(n), depth);
    }

    void checkArgument(const ExpressionFunction& f, int i, Type t, int position) const {
        bool ok = false;
        switch (f.params[i]) {
            case 'C':
                ok = t == Type::Character;
                break;
            case 'N':
                ok = t == Type::Numeric;
                break;
            case 'D':
                ok = t == Type::Date;
                break;
            case 'L':
                ok = t == Type::Logical;
                break;
            case '*':
                ok = t != Type::Logical;
                break;
            // Covers '?', which takes any type; a letter not listed above is accepted as well.
            default:
                ok = true;
                break;
        }
        if (!ok) {
            fail(QStringLiteral("аргумент %1 функции %2 не может быть типа %3")
                     .arg(i + 1)
                     .arg(QLatin1String(f.name), typeName(t)),
                 position);
        }
    }

    // Both references must outlive the Parser, which parse() ensures by using a temporary.
    const QString& text_;
    const RowSource& fields_;
    std::vector<Token> tokens_;
    std::size_t index_ = 0;
    int nesting_ = 0;
};

}  // namespace

std::unique_ptr<const ExpressionNode> ExpressionParser::parse(const QString& text,
                                                              const RowSource& fields) {
    // The tree keeps field numbers, not names, so they have meaning only for rows laid out like
    // fields.
    return Parser(text, fields).run();
}

}  // namespace melta::xbase
