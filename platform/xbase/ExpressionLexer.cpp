/*
 * Turns expression text into a flat list of tokens in one pass from left to right. Scanner::run
 * skips blanks and asks next() for a token until End comes; next() chooses a branch by the first
 * character, sometimes with the one after it, and hands numbers and dotted words to their own
 * methods. The scan position moves past a token in make(), so a branch states just the start and
 * the length in source characters. Text that fits no token throws, so a partial list is not
 * returned.
 */
#include "platform/xbase/ExpressionLexer.h"

#include "platform/xbase/ExpressionError.h"

namespace melta::xbase {
namespace {

// ASCII digits only. QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// ASCII letters only, so a Cyrillic letter outside a string literal ends in the error at the
// bottom of next().
bool isNameStart(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
}

bool isNamePart(QChar c) {
    return isNameStart(c) || isDigit(c);
}

class Scanner {
public:
    explicit Scanner(const QString& text) : text_(text) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        while (true) {
            skipBlanks();
            Token t = next();
            // End is stored before the test, so the list is never empty and its last token is End;
            // the parser relies on that to peek without a bounds check.
            tokens.push_back(t);
            if (t.kind == TokenKind::End) {
                return tokens;
            }
        }
    }

private:
    // Past the end this gives a null QChar, which equals none of the characters compared with, so
    // lookahead needs no length check.
    QChar at(qsizetype i) const { return i < text_.size() ? text_[i] : QChar(); }

    void skipBlanks() {
        while (pos_ < text_.size() &&
               (text_[pos_] == QLatin1Char(' ') || text_[pos_] == QLatin1Char('\t') ||
                text_[pos_] == QLatin1Char('\r') || text_[pos_] == QLatin1Char('\n'))) {
            ++pos_;
        }
    }

    // length counts source characters, delimiters included, while word is what the token keeps:
    // for "ab" in quotes length is 4 and word has 2 characters.
    Token make(TokenKind kind, qsizetype start, qsizetype length, QString word = {}) {
        pos_ = start + length;
        Token t;
        t.kind = kind;
        t.text = std::move(word);
        t.position = static_cast<int>(start) + 1;
        return t;
    }

    Token next() {
        const qsizetype start = pos_;
        if (start >= text_.size()) {
            // End stands one past the last character: for A+ its position is 3, where the missing
            // operand was expected.
            return make(TokenKind::End, start, 0);
        }
        const QChar c = text_[start];
        const QChar c1 = at(start + 1);
        // Must come before the dot branch below, or .5 would be read as the start of a dotted
        // word.
        if (isDigit(c) || (c == QLatin1Char('.') && isDigit(c1))) {
            return number(start);
        }
        if (isNameStart(c)) {
            qsizetype end = start + 1;
            while (end < text_.size() && isNamePart(text_[end])) {
                ++end;
            }
            return make(TokenKind::Name, start, end - start, text_.mid(start, end - start));
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Only the quote that opened the literal closes it, so the other kind may stand
            // inside, as in 'a"b'. There is no escape. An empty literal has length 2 and an empty
            // word.
            const qsizetype close = text_.indexOf(c, start + 1);
            if (close < 0) {
                throw expressionError(text_, QStringLiteral("не закрыта строка"),
                                      static_cast<int>(start) + 1);
            }
            return make(TokenKind::String, start, close - start + 1,
                        text_.mid(start + 1, close - start - 1));
        }
        if (c == QLatin1Char('.')) {
            return dotWord(start);
        }
        switch (c.unicode()) {
            case '(':
                return make(TokenKind::LeftParen, start, 1);
            case ')':
                return make(TokenKind::RightParen, start, 1);
            case ',':
                return make(TokenKind::Comma, start, 1);
            case '+':
                return make(TokenKind::Plus, start, 1);
            case '-':
                return make(TokenKind::Minus, start, 1);
            case '*':
                return make(TokenKind::Star, start, 1);
            case '/':
                return make(TokenKind::Slash, start, 1);
            case '$':
                return make(TokenKind::Dollar, start, 1);
            case '#':
                return make(TokenKind::NotEqual, start, 1);
            case '=':
                return c1 == QLatin1Char('=') ? make(TokenKind::ExactEqual, start, 2)
                                              : make(TokenKind::Equal, start, 1);
            case '!':
                return c1 == QLatin1Char('=') ? make(TokenKind::NotEqual, start, 2)
                                              : make(TokenKind::Not, start, 1);
            case '<':
                if (c1 == QLatin1Char('>')) {
                    return make(TokenKind::NotEqual, start, 2);
                }
                return c1 == QLatin1Char('=') ? make(TokenKind::LessEqual, start, 2)
                                              : make(TokenKind::Less, start, 1);
            case '>':
                return c1 == QLatin1Char('=') ? make(TokenKind::GreaterEqual, start, 2)
                                              : make(TokenKind::Greater, start, 1);
            default:
                break;
        }
        throw expressionError(text_, QStringLiteral("недопустимый символ %1").arg(c),
                              static_cast<int>(start) + 1);
    }

    Token number(qsizetype start) {
        qsizetype end = start;
        while (end < text_.size() && isDigit(text_[end])) {
            ++end;
        }
        // The point belongs to the number only when a digit follows. 12.5 is one token, but in
        // 5.AND. the number is 5 and the point is left to open .AND. With .5 the first loop takes
        // nothing and this branch reads it all.
        if (at(end) == QLatin1Char('.') && isDigit(at(end + 1))) {
            ++end;
            while (end < text_.size() && isDigit(text_[end])) {
                ++end;
            }
        }
        return make(TokenKind::Number, start, end - start, text_.mid(start, end - start));
    }

    // .T. .F. .Y. .N. .AND. .OR. .NOT.
    Token dotWord(qsizetype start) {
        const qsizetype close = text_.indexOf(QLatin1Char('.'), start + 1);
        // Rejects both a missing second point (close is -1) and two points in a row. The word
        // between them is compared in upper case but not trimmed, so .and. matches and . AND .
        // does not.
        if (close > start + 1) {
            const QString word = text_.mid(start + 1, close - start - 1).toUpper();
            const qsizetype length = close - start + 1;
            if (word == QLatin1String("T") || word == QLatin1String("Y")) {
                return make(TokenKind::True, start, length);
            }
            if (word == QLatin1String("F") || word == QLatin1String("N")) {
                return make(TokenKind::False, start, length);
            }
            if (word == QLatin1String("AND")) {
                return make(TokenKind::And, start, length);
            }
            if (word == QLatin1String("OR")) {
                return make(TokenKind::Or, start, length);
            }
            if (word == QLatin1String("NOT")) {
                return make(TokenKind::Not, start, length);
            }
        }
        throw expressionError(text_, QStringLiteral("недопустимый символ ."),
                              static_cast<int>(start) + 1);
    }

    // Held by reference, so the text must outlive the Scanner; tokenize() keeps it within one
    // call, and the tokens own their strings.
    const QString& text_;
    qsizetype pos_ = 0;
};

}  // namespace

std::vector<Token> ExpressionLexer::tokenize(const QString& text) {
    return Scanner(text).run();
}

}  // namespace melta::xbase
