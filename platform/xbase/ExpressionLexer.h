#pragma once
// Splits an expression text into tokens. Words are kept as written (the parser matches them
// without regard to case); a string literal keeps its text without the delimiters. A character
// that starts no token, or a string left open, is an XbaseError with its position.

#include <QString>

#include <vector>

namespace melta::xbase {

enum class TokenKind {
    End,
    Number,
    String,
    Name,
    True,
    False,
    LeftParen,
    RightParen,
    Comma,
    Plus,
    Minus,
    Star,
    Slash,
    Equal,
    ExactEqual,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Dollar,
    And,
    Or,
    Not,
};

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;      // Name, String; Number as written
    int position = 0;  // 1-based
};

class ExpressionLexer {
public:
    // The tokens of text, the last one End. Throws XbaseError.
    static std::vector<Token> tokenize(const QString& text);
};

}  // namespace melta::xbase
