/*
 * Turns expression text into a tree of ExprNode and computes the tree's value against an
 * EvalContext. ExpressionParser holds one token of lookahead: advance reads the next one, and the
 * parse methods call each other from the loosest operator, OR, down to parsePrimary, so the
 * nesting of calls sets the precedence. evaluate then walks the tree, asking the context for
 * names, fields and sums and leaving operators and functions to binaryOp and call. The parser
 * stores word operators and function names in upper case, and the evaluating code compares with
 * those spellings.
 */
#include "platform/report/Expression.h"

#include "platform/report/ExpressionParser_p.h"
#include "platform/report/ValueFormat.h"

#include <cmath>

namespace melta::report {

namespace {

// One limit for parseExpression, parseNot and parseUnary, which share depth_. There a long run of
// brackets, nots or minus signs would otherwise recurse without bound.
constexpr int kMaxDepth = 200;
// A chain such as 1+1+1 is read by a loop and does not raise depth_, yet it builds a tree one
// level deeper per operator, which evaluate descends recursively. Counting the operands bounds
// that.
constexpr int kMaxLeaves = 2000;

bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
// The dot lets a name such as Band1.Height pass as one token.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') ||
           c == QLatin1Char('.');
}

std::unique_ptr<ExprNode> binary(QString op, std::unique_ptr<ExprNode> a,
                                 std::unique_ptr<ExprNode> b) {
    auto node = std::make_unique<ExprNode>();
    node->kind = ExprNode::Kind::Binary;
    node->op = std::move(op);
    node->args.push_back(std::move(a));
    node->args.push_back(std::move(b));
    return node;
}

}  // namespace

// Loads the first token at once, so a bad first character throws from the constructor.
ExpressionParser::ExpressionParser(const QString& text) : text_(text) {
    advance();
}

void ExpressionParser::fail(const QString& what) const {
    throw ExpressionError{QStringLiteral("Ошибка в выражении \"%1\": %2").arg(text_, what)};
}

Token ExpressionParser::take() {
    Token t = token_;
    advance();
    return t;
}

bool ExpressionParser::atKeyword(const char* word) const {
    return token_.type == Token::Type::Name &&
           token_.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool ExpressionParser::atSymbol(const char* symbol) const {
    return token_.type == Token::Type::Symbol && token_.text == QLatin1String(symbol);
}

void ExpressionParser::expectSymbol(const char* symbol) {
    if (!atSymbol(symbol)) {
        fail(QStringLiteral("ожидается \"%1\"").arg(QLatin1String(symbol)));
    }
    advance();
}

// Skips blanks, then lets the first character choose the kind of token. Past the last character
// the token stays as default-constructed.
void ExpressionParser::advance() {
    while (pos_ < text_.size() && text_[pos_].isSpace()) {
        ++pos_;
    }
    token_ = Token();
    token_.position = pos_;
    if (pos_ >= text_.size()) {
        return;
    }
    const QChar c = text_[pos_];
    if (c.isDigit()) {
        int end = pos_;
        while (end < text_.size() && (text_[end].isDigit() || text_[end] == QLatin1Char('.'))) {
            ++end;
        }
        bool ok = false;
        token_.type = Token::Type::Number;
        token_.number = text_.mid(pos_, end - pos_).toDouble(&ok);
        if (!ok) {
            fail(QStringLiteral("неверное число"));
        }
        pos_ = end;
        return;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        QString value;
        int i = pos_ + 1;
        for (;;) {
            if (i >= text_.size()) {
                fail(QStringLiteral("нет закрывающей кавычки"));
            }
            // A doubled quote stands for one quote inside the text: 'a''b' gives a'b. The other
            // kind of quote needs no doubling.
            if (text_[i] == c) {
                if (i + 1 < text_.size() && text_[i + 1] == c) {
                    value += c;
                    i += 2;
                    continue;
                }
                break;
            }
            value += text_[i++];
        }
        token_.type = Token::Type::Text;
        token_.text = value;
        pos_ = i + 1;
        return;
    }
    if (isNameStart(c)) {
        int end = pos_;
        while (end < text_.size() && isNameChar(text_[end])) {
            ++end;
        }
        const QString name = text_.mid(pos_, end - pos_);
        pos_ = end;
        // The name scan has swallowed the dot, so for Data."A B" the name is "Data." with a quote
        // right behind it. The result is a field token with the text Data and the field A B; the
        // quotes allow characters a name could not hold.
        if (name.endsWith(QLatin1Char('.')) && pos_ < text_.size() &&
            text_[pos_] == QLatin1Char('"')) {
            const int close = text_.indexOf(QLatin1Char('"'), pos_ + 1);
            if (close < 0) {
                fail(QStringLiteral("нет закрывающей кавычки"));
            }
            token_.type = Token::Type::Field;
            token_.text = name.left(name.size() - 1);
            token_.field = text_.mid(pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
            return;
        }
        token_.type = Token::Type::Name;
        token_.text = name;
        return;
    }
    // Pairs are tried before single signs, or <= would come out as < and =. A colon is known only
    // as part of :=.
    static const char* const kTwo[] = {"<>", "<=", ">=", ":="};
    for (const char* two : kTwo) {
        if (QStringView(text_).mid(pos_, 2) == QLatin1String(two)) {
            token_.type = Token::Type::Symbol;
            token_.text = QLatin1String(two);
            pos_ += 2;
            return;
        }
    }
    if (QStringLiteral("+-*/=<>(),;[]").contains(c)) {
        token_.type = Token::Type::Symbol;
        token_.text = c;
        ++pos_;
        return;
    }
    fail(QStringLiteral("непонятный знак \"%1\"").arg(c));
}

std::unique_ptr<ExprNode> ExpressionParser::parseExpression() {
    if (++depth_ > kMaxDepth) {
        fail(QStringLiteral("слишком глубокая вложенность"));
    }
    auto node = parseOr();
    --depth_;
    return node;
}

// The loop folds to the left: a or b or c becomes (a or b) or c. parseAnd, parseSum and
// parseProduct do the same, so 10 - 3 - 2 gives 5.
std::unique_ptr<ExprNode> ExpressionParser::parseOr() {
    auto left = parseAnd();
    while (atKeyword("or")) {
        advance();
        left = binary(QStringLiteral("OR"), std::move(left), parseAnd());
    }
    return left;
}

std::unique_ptr<ExprNode> ExpressionParser::parseAnd() {
    auto left = parseNot();
    while (atKeyword("and")) {
        advance();
        left = binary(QStringLiteral("AND"), std::move(left), parseNot());
    }
    return left;
}

// Lies between AND and the comparisons: not a = b means not (a = b), while not a and b means (not
// a) and b.
std::unique_ptr<ExprNode> ExpressionParser::parseNot() {
    if (atKeyword("not")) {
        advance();
        if (++depth_ > kMaxDepth) {
            fail(QStringLiteral("слишком глубокая вложенность"));
        }
        auto node = std::make_unique<ExprNode>();
        node->kind = ExprNode::Kind::Not;
        node->args.push_back(parseNot());
        --depth_;
        return node;
    }
    return parseComparison();
}

// Takes at most one comparison. In a < b < c the second sign stays unread, and the caller reports
// it as surplus text or a missing bracket.
std::unique_ptr<ExprNode> ExpressionParser::parseComparison() {
    auto left = parseSum();
    static const char* const kOps[] = {"=", "<>", "<", ">", "<=", ">="};
    for (const char* op : kOps) {
        if (atSymbol(op)) {
            advance();
            return binary(QLatin1String(op), std::move(left), parseSum());
        }
    }
    return left;
}

std::unique_ptr<ExprNode> ExpressionParser::parseSum() {
    auto left = parseProduct();
    while (atSymbol("+") || atSymbol("-")) {
        const QString op = take().text;
        left = binary(op, std::move(left), parseProduct());
    }
    return left;
}

std::unique_ptr<ExprNode> ExpressionParser::parseProduct() {
    auto left = parseUnary();
    for (;;) {
        QString op;
        if (atSymbol("*") || atSymbol("/")) {
            op = token_.text;
        } else if (atKeyword("div") || atKeyword("mod")) {
            // binaryOp compares with DIV and MOD in upper case, however the expression spells
            // them.
            op = token_.text.toUpper();
        } else {
            return left;
        }
        advance();
        left = binary(op, std::move(left), parseUnary());
    }
}

// Binds tighter than the binary operators, so -2 * 3 is (-2) * 3 and 2 * -3 needs no brackets. A
// plus leaves no node behind.
std::unique_ptr<ExprNode> ExpressionParser::parseUnary() {
    if (atSymbol("-") || atSymbol("+")) {
        const bool negate = atSymbol("-");
        advance();
        if (++depth_ > kMaxDepth) {
            fail(QStringLiteral("слишком глубокая вложенность"));
        }
        auto operand = parseUnary();
        --depth_;
        if (!negate) {
            return operand;
        }
        auto node = std::make_unique<ExprNode>();
        node->kind = ExprNode::Kind::Negate;
        node->args.push_back(std::move(operand));
        return node;
    }
    return parsePrimary();
}

std::unique_ptr<ExprNode> ExpressionParser::parsePrimary() {
    if (++leaves_ > kMaxLeaves) {
        fail(QStringLiteral("слишком длинное выражение"));
    }
    auto node = std::make_unique<ExprNode>();
    switch (token_.type) {
        case Token::Type::Number:
            node->constant = take().number;
            return node;
        case Token::Type::Text:
            node->constant = take().text;
            return node;
        case Token::Type::Field: {
            Token t = take();
            node->kind = ExprNode::Kind::Field;
            node->name = t.text;
            node->field = t.field;
            return node;
        }
        case Token::Type::Name: {
            Token t = take();
            // The token after the name settles its meaning: a round bracket makes a call, a square
            // one an array element, and otherwise it is a plain name. The number of arguments is
            // checked not here but in call.
            if (atSymbol("(")) {
                advance();
                node->kind = ExprNode::Kind::Call;
                node->name = t.text.toUpper();
                if (!atSymbol(")")) {
                    for (;;) {
                        node->args.push_back(parseExpression());
                        if (!atSymbol(",")) {
                            break;
                        }
                        advance();
                    }
                }
                expectSymbol(")");
                return node;
            }
            node->kind = ExprNode::Kind::Name;
            node->name = t.text;
            if (atSymbol("[")) {
                advance();
                node->kind = ExprNode::Kind::Element;
                node->args.push_back(parseExpression());
                expectSymbol("]");
            }
            return node;
        }
        case Token::Type::Symbol:
            if (atSymbol("(") || atSymbol("[")) {
                // [Name] inside a script or an expression is the name itself.
                const bool bracket = atSymbol("[");
                advance();
                auto inner = parseExpression();
                expectSymbol(bracket ? "]" : ")");
                return inner;
            }
            fail(QStringLiteral("неожиданный знак \"%1\"").arg(token_.text));
        // fail throws, so the case above does not run on into this one.
        case Token::Type::End:
            fail(QStringLiteral("выражение оборвано"));
    }
    fail(QStringLiteral("выражение оборвано"));
}

QVariant EvalContext::aggregate(const ExprNode&) {
    throw ExpressionError{QStringLiteral("Функция SUM здесь недоступна")};
}

std::unique_ptr<ExprNode> parseExpression(const QString& text) {
    ExpressionParser parser(text);
    auto node = parser.parseExpression();
    // Without this test "1 2" would quietly count as 1.
    if (parser.peek().type != Token::Type::End) {
        parser.fail(QStringLiteral("лишний текст после выражения"));
    }
    return node;
}

// Does not descend into the arguments of a SUM it has visited, so a SUM nested in another is not
// reported on its own.
void forEachSum(const ExprNode& node, const std::function<void(const ExprNode&)>& visit) {
    if (node.kind == ExprNode::Kind::Call && node.name == QLatin1String("SUM")) {
        visit(node);
        return;
    }
    for (const auto& arg : node.args) {
        forEachSum(*arg, visit);
    }
}

namespace {

[[noreturn]] void evalFail(const QString& what) {
    throw ExpressionError{what};
}

// where names the function, operator or array in the message when the value does not convert.
double number(const QVariant& v, const QString& where) {
    bool ok = false;
    const double d = toNumber(v, &ok);
    if (!ok) {
        evalFail(QStringLiteral("%1: \"%2\" не число").arg(where, v.toString()));
    }
    return d;
}

bool truth(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) {
        return v.toBool();
    }
    if (isNumber(v)) {
        return v.toDouble() != 0;
    }
    // Text is false when it is blank, 0 or the word false in whatever letter case, and otherwise
    // true.
    const QString s = v.toString().trimmed();
    return !(s.isEmpty() || s == QLatin1String("0") ||
             s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

// Callers use only the sign of the result. One number is enough to compare as numbers if the other
// side converts, so 10 is greater than '9'. Two texts stay texts, and there '10' comes before '9'.
int compareValues(const QVariant& a, const QVariant& b) {
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) {
        return a.toDate() < b.toDate() ? -1 : (a.toDate() > b.toDate() ? 1 : 0);
    }
    bool okA = false;
    bool okB = false;
    const bool numeric = isNumber(a) || isNumber(b);
    const double x = toNumber(a, &okA);
    const double y = toNumber(b, &okB);
    if (numeric && okA && okB) {
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(formatValue(a, QString()), formatValue(b, QString()));
}

void arity(const ExprNode& n, std::size_t low, std::size_t high) {
    if (n.args.size() < low || n.args.size() > high) {
        evalFail(QStringLiteral("неверное число аргументов функции %1").arg(n.name));
    }
}

QString textOf(const QVariant& v) {
    return formatValue(v, QString());
}

QVariant call(const ExprNode& n, EvalContext& ctx) {
    const QString& f = n.name;
    // SUM and IIF must stand before the loop that evaluates the arguments. SUM hands its node on
    // unevaluated, and IIF computes only the branch it returns, so IIF(n = 0, 0, x / n) does not
    // divide by zero.
    if (f == QLatin1String("SUM")) {
        arity(n, 1, 2);
        return ctx.aggregate(n);
    }
    if (f == QLatin1String("IIF")) {
        arity(n, 3, 3);
        return truth(evaluate(*n.args[0], ctx)) ? evaluate(*n.args[1], ctx)
                                                : evaluate(*n.args[2], ctx);
    }
    std::vector<QVariant> a;
    a.reserve(n.args.size());
    for (const auto& arg : n.args) {
        a.push_back(evaluate(*arg, ctx));
    }
    // STR(3.14159, 6, 2) gives 3.14 with two blanks in front. A result longer than the width is
    // kept whole, and missing arguments mean a width of 10 and no decimals.
    if (f == QLatin1String("STR")) {
        arity(n, 1, 3);
        const double v = number(a[0], f);
        const int width = a.size() > 1 ? int(number(a[1], f)) : 10;
        const int decimals = a.size() > 2 ? int(number(a[2], f)) : 0;
        return QString::number(v, 'f', qBound(0, decimals, 20))
            .rightJustified(qBound(0, width, 255), QLatin1Char(' '));
    }
    if (f == QLatin1String("FORMATFLOAT")) {
        // The pattern comes first and the number second.
        arity(n, 2, 2);
        return formatNumber(number(a[1], f), textOf(a[0]));
    }
    if (f == QLatin1String("FORMATDATETIME")) {
        arity(n, 2, 2);
        return formatDate(a[1].toDate(), textOf(a[0]));
    }
    if (f == QLatin1String("TRIM")) {
        arity(n, 1, 1);
        return textOf(a[0]).trimmed();
    }
    if (f == QLatin1String("UPPERCASE") || f == QLatin1String("UPPER")) {
        arity(n, 1, 1);
        return textOf(a[0]).toUpper();
    }
    if (f == QLatin1String("LOWERCASE") || f == QLatin1String("LOWER")) {
        arity(n, 1, 1);
        return textOf(a[0]).toLower();
    }
    if (f == QLatin1String("COPY") || f == QLatin1String("SUBSTR")) {
        arity(n, 2, 3);
        const QString s = textOf(a[0]);
        // Positions count from 1 in an expression and from 0 in QString: COPY('ABCDE', 2, 3) has
        // start 1 and gives BCD. A start outside the text or a length below 1 gives an empty
        // string.
        const qint64 start = qint64(number(a[1], f)) - 1;
        const qint64 len = a.size() > 2 ? qint64(number(a[2], f)) : s.size();
        if (start < 0 || start >= s.size() || len <= 0) {
            return QString();
        }
        return s.mid(start, qMin<qint64>(len, s.size()));
    }
    if (f == QLatin1String("LENGTH") || f == QLatin1String("LEN")) {
        arity(n, 1, 1);
        return double(textOf(a[0]).size());
    }
    if (f == QLatin1String("PADL") || f == QLatin1String("PADR")) {
        arity(n, 2, 3);
        const QString s = textOf(a[0]);
        const int width = qBound(0, int(number(a[1], f)), 10000);
        const QString pad = a.size() > 2 ? textOf(a[2]) : QStringLiteral(" ");
        const QChar c = pad.isEmpty() ? QLatin1Char(' ') : pad[0];
        // Too long a text is cut on the side that would be padded: PADL('12345', 3) keeps 345,
        // PADR keeps 123. A shorter one is filled up, so PADL('7', 3, '0') is 007.
        if (s.size() >= width) {
            return f == QLatin1String("PADL") ? s.right(width) : s.left(width);
        }
        return f == QLatin1String("PADL") ? s.rightJustified(width, c) : s.leftJustified(width, c);
    }
    // Cuts towards zero: INT(-2.7) is -2, and FRAC keeps the sign, giving about -0.7.
    if (f == QLatin1String("INT")) {
        arity(n, 1, 1);
        return std::trunc(number(a[0], f));
    }
    if (f == QLatin1String("FRAC")) {
        arity(n, 1, 1);
        const double v = number(a[0], f);
        return v - std::trunc(v);
    }
    if (f == QLatin1String("ROUND")) {
        arity(n, 1, 2);
        const double v = number(a[0], f);
        // std::round takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3. A negative
        // number of decimals counts as 0.
        const int decimals = a.size() > 1 ? qBound(0, int(number(a[1], f)), 10) : 0;
        const double scale = std::pow(10.0, decimals);
        return std::round(v * scale) / scale;
    }
    if (f == QLatin1String("ABS")) {
        arity(n, 1, 1);
        return std::fabs(number(a[0], f));
    }
    if (f == QLatin1String("MIN") || f == QLatin1String("MAX")) {
        arity(n, 1, 64);
        double best = number(a[0], f);
        for (const QVariant& v : a) {
            const double d = number(v, f);
            best = f == QLatin1String("MIN") ? qMin(best, d) : qMax(best, d);
        }
        return best;
    }
    // The parser accepts unknown function names, so the fault appears only when the call is
    // evaluated.
    evalFail(QStringLiteral("неизвестная функция %1").arg(f));
}

QVariant binaryOp(const ExprNode& n, EvalContext& ctx) {
    const QString& op = n.op;
    // AND and OR evaluate the right side only when the left leaves the result open, so n <> 0 and
    // x / n > 1 is guarded by its first half.
    if (op == QLatin1String("AND")) {
        return truth(evaluate(*n.args[0], ctx)) && truth(evaluate(*n.args[1], ctx));
    }
    if (op == QLatin1String("OR")) {
        return truth(evaluate(*n.args[0], ctx)) || truth(evaluate(*n.args[1], ctx));
    }
    const QVariant a = evaluate(*n.args[0], ctx);
    const QVariant b = evaluate(*n.args[1], ctx);
    if (op == QLatin1String("+")) {
        if (isNumber(a) && isNumber(b)) {
            return a.toDouble() + b.toDouble();
        }
        // A number beside a text that reads as one is added: 2 + '3' gives 5. Two texts are
        // joined, so '2' + '3' gives 23.
        if (isNumber(a) || isNumber(b)) {
            bool okA = false;
            bool okB = false;
            const double x = toNumber(a, &okA);
            const double y = toNumber(b, &okB);
            if (okA && okB) {
                return x + y;
            }
        }
        return textOf(a) + textOf(b);
    }
    if (op == QLatin1String("=")) {
        return compareValues(a, b) == 0;
    }
    if (op == QLatin1String("<>")) {
        return compareValues(a, b) != 0;
    }
    if (op == QLatin1String("<")) {
        return compareValues(a, b) < 0;
    }
    if (op == QLatin1String(">")) {
        return compareValues(a, b) > 0;
    }
    if (op == QLatin1String("<=")) {
        return compareValues(a, b) <= 0;
    }
    if (op == QLatin1String(">=")) {
        return compareValues(a, b) >= 0;
    }
    const double x = number(a, op);
    const double y = number(b, op);
    if (op == QLatin1String("-")) {
        return x - y;
    }
    if (op == QLatin1String("*")) {
        return x * y;
    }
    // MOD cuts its divisor to a whole number, so 0.5 would become 0 there and is refused too; 7
    // DIV 0.5 is allowed and gives 14.
    if (y == 0 || (op == QLatin1String("MOD") && std::trunc(y) == 0)) {
        evalFail(QStringLiteral("деление на ноль"));
    }
    if (op == QLatin1String("/")) {
        return x / y;
    }
    if (op == QLatin1String("DIV")) {
        return std::trunc(x / y);
    }
    // Only MOD is left. The result takes the sign of the dividend: -7 MOD 3 gives -1, and 7.9 MOD
    // 3 gives 1.
    return std::fmod(std::trunc(x), std::trunc(y));
}

}  // namespace

QVariant evaluate(const ExprNode& node, EvalContext& context) {
    switch (node.kind) {
        case ExprNode::Kind::Constant:
            return node.constant;
        case ExprNode::Kind::Name:
            return context.name(node.name);
        case ExprNode::Kind::Element: {
            // X[3] asks the context for the name Arr_X_3. The index is cut to a whole number, so
            // X[3.9] means the same element.
            const double index = number(evaluate(*node.args[0], context), node.name);
            return context.name(QStringLiteral("Arr_%1_%2").arg(node.name).arg(qint64(index)));
        }
        case ExprNode::Kind::Field:
            return context.field(node.name, node.field);
        case ExprNode::Kind::Call:
            return call(node, context);
        case ExprNode::Kind::Negate:
            return -number(evaluate(*node.args[0], context), QStringLiteral("-"));
        case ExprNode::Kind::Not:
            return !truth(evaluate(*node.args[0], context));
        case ExprNode::Kind::Binary:
            return binaryOp(node, context);
    }
    return QVariant();
}

}  // namespace melta::report
