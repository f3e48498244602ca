/*
 * Parses a band's script once into a tree of statements and then runs that tree against a context.
 * The constructor lets ScriptParser read the whole text, borrowing ExpressionParser for tokens and
 * expressions, so a syntax fault shows up before anything runs. run walks the finished statements
 * in order and passes assignments and page breaks to the context.
 */
#include "platform/report/BandScript.h"

#include "platform/report/ExpressionParser_p.h"

namespace melta::report {

struct BandScript::Statement {
    enum class Kind { Assign, NewPage, If, Block } kind = Kind::Block;
    QString name;
    std::unique_ptr<ExprNode> expression;
    std::vector<std::unique_ptr<Statement>> body;  // If: then, else; Block: the statements
};

namespace {

// Bounds the recursion of parseStatement, and with it that of runStatement over the finished tree.
constexpr int kMaxNesting = 100;

using Statement = BandScript::Statement;

class ScriptParser {
public:
    explicit ScriptParser(const QString& text) : parser_(text) {}

    std::vector<std::unique_ptr<Statement>> parseAll() {
        auto list = parseList();
        if (parser_.peek().type != Token::Type::End) {
            parser_.fail(QStringLiteral("лишний текст в сценарии"));
        }
        return list;
    }

private:
    // Stops before end, else or the end of the text without taking it; the caller decides whether
    // it belongs there. parseAll therefore rejects a stray end, and also an else that follows a
    // semicolon.
    std::vector<std::unique_ptr<Statement>> parseList() {
        std::vector<std::unique_ptr<Statement>> list;
        for (;;) {
            while (parser_.atSymbol(";")) {
                parser_.take();
            }
            if (parser_.peek().type == Token::Type::End || parser_.atKeyword("end") ||
                parser_.atKeyword("else")) {
                return list;
            }
            list.push_back(parseStatement());
        }
    }

    std::unique_ptr<Statement> parseStatement() {
        if (++depth_ > kMaxNesting) {
            parser_.fail(QStringLiteral("слишком глубокая вложенность"));
        }
        auto s = std::make_unique<Statement>();
        // Keywords are tested before names because both arrive as name tokens; an assignment to a
        // variable called begin would be read as a block.
        if (parser_.atKeyword("if")) {
            parser_.take();
            s->kind = Statement::Kind::If;
            s->expression = parser_.parseExpression();
            if (!parser_.atKeyword("then")) {
                parser_.fail(QStringLiteral("ожидается then"));
            }
            parser_.take();
            s->body.push_back(parseStatement());
            // In nested ifs the innermost one still open takes the else, since its own
            // parseStatement sees the word first.
            if (parser_.atKeyword("else")) {
                parser_.take();
                s->body.push_back(parseStatement());
            }
        } else if (parser_.atKeyword("begin")) {
            parser_.take();
            s->kind = Statement::Kind::Block;
            s->body = parseList();
            if (!parser_.atKeyword("end")) {
                parser_.fail(QStringLiteral("ожидается end"));
            }
            parser_.take();
        } else if (parser_.atKeyword("newpage")) {
            parser_.take();
            s->kind = Statement::Kind::NewPage;
        } else if (parser_.peek().type == Token::Type::Name) {
            s->kind = Statement::Kind::Assign;
            s->name = parser_.take().text;
            parser_.expectSymbol(":=");
            s->expression = parser_.parseExpression();
        } else {
            parser_.fail(QStringLiteral("ожидается оператор"));
        }
        --depth_;
        return s;
    }

    ExpressionParser parser_;
    int depth_ = 0;
};

void runStatement(const Statement& s, ScriptContext& context) {
    switch (s.kind) {
        case Statement::Kind::Assign:
            context.setVariable(s.name, evaluate(*s.expression, context));
            break;
        case Statement::Kind::NewPage:
            context.newPage();
            break;
        case Statement::Kind::If: {
            const QVariant c = evaluate(*s.expression, context);
            // A Boolean decides by itself; other results count as true when their numeric value is
            // not zero, so 0.5 takes the then branch.
            const bool yes = c.typeId() == QMetaType::Bool ? c.toBool() : c.toDouble() != 0;
            if (yes) {
                runStatement(*s.body[0], context);
            } else if (s.body.size() > 1) {
                runStatement(*s.body[1], context);
            }
            break;
        }
        case Statement::Kind::Block:
            for (const auto& inner : s.body) {
                runStatement(*inner, context);
            }
            break;
    }
}

}  // namespace

BandScript::BandScript(const QString& text) : statements_(ScriptParser(text).parseAll()) {}
// Defaulted here, where Statement is a complete type, because unique_ptr needs that to delete it.
BandScript::~BandScript() = default;
BandScript::BandScript(BandScript&&) noexcept = default;
BandScript& BandScript::operator=(BandScript&&) noexcept = default;

void BandScript::run(ScriptContext& context) const {
    for (const auto& s : statements_) {
        runStatement(*s, context);
    }
}

}  // namespace melta::report
