#pragma once
// The tokenizer and recursive-descent parser shared by expressions and band scripts.

#include "platform/report/Expression.h"

#include <QString>

namespace melta::report {

struct Token {
    enum class Type { End, Number, Text, Name, Field, Symbol };
    Type type = Type::End;
    QString text;   // Name: the name; Field: the data set; Symbol: the operator
    QString field;  // Field: the field name
    double number = 0;
    int position = 0;
};

class ExpressionParser {
public:
    explicit ExpressionParser(const QString& text);

    std::unique_ptr<ExprNode> parseExpression();
    const Token& peek() const { return token_; }
    Token take();
    bool atKeyword(const char* word) const;  // a name equal to word, without regard to case
    bool atSymbol(const char* symbol) const;
    void expectSymbol(const char* symbol);
    [[noreturn]] void fail(const QString& what) const;

private:
    void advance();
    std::unique_ptr<ExprNode> parseOr();
    std::unique_ptr<ExprNode> parseAnd();
    std::unique_ptr<ExprNode> parseNot();
    std::unique_ptr<ExprNode> parseComparison();
    std::unique_ptr<ExprNode> parseSum();
    std::unique_ptr<ExprNode> parseProduct();
    std::unique_ptr<ExprNode> parseUnary();
    std::unique_ptr<ExprNode> parsePrimary();

    QString text_;
    int pos_ = 0;
    int depth_ = 0;
    int leaves_ = 0;
    Token token_;
};

}  // namespace melta::report
