/*
 * Cuts a memo's text into literal parts and parsed expressions once, in the constructor, and joins
 * them again for each evaluation. closingBracket finds where an expression ends; evaluate walks
 * the parts in order, formatting expression results and copying literals. The parsed nodes stay at
 * fixed addresses for as long as a part shares them, so a caller may keep the pointers it gets
 * through forEachSum.
 */
#include "platform/report/MemoText.h"

#include "platform/report/ValueFormat.h"

namespace melta::report {

namespace {

// The index of the bracket closing the one at open, or -1.
qsizetype closingBracket(const QString& text, qsizetype open) {
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes brackets are skipped, so in [f(']')] the first ] is ignored and the last
        // one closes. A quote left open runs to the end of the text and gives -1.
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace

MemoText::MemoText(const QString& text) {
    qsizetype pos = 0;
    QString literal;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        const qsizetype close = open < 0 ? -1 : closingBracket(text, open);
        if (close < 0) {
            // Everything from pos on becomes text, even a complete pair further in: [a [b] is kept
            // as it stands.
            literal += text.mid(pos);
            break;
        }
        literal += text.mid(pos, open - pos);
        if (!literal.isEmpty()) {
            parts_.append(Part{literal, nullptr});
            literal.clear();
        }
        QString inner = text.mid(open + 1, close - open - 1);
        // [[x]] and [ [x] ] are the name x in brackets twice.
        while (inner.trimmed().startsWith(QLatin1Char('[')) &&
               inner.trimmed().endsWith(QLatin1Char(']'))) {
            inner = inner.trimmed().mid(1).chopped(1);
        }
        parts_.append(Part{QString(), std::shared_ptr<ExprNode>(parseExpression(inner))});
        hasExpressions_ = true;
        pos = close + 1;
    }
    if (!literal.isEmpty()) {
        parts_.append(Part{literal, nullptr});
    }
}

QString MemoText::evaluate(EvalContext& context, const QString& format) const {
    QString out;
    for (const Part& part : parts_) {
        // The namespace is spelled out because the member evaluate hides the free function.
        out += part.expression
                   ? formatValue(melta::report::evaluate(*part.expression, context), format)
                   : part.text;
    }
    return out;
}

void MemoText::forEachSum(const std::function<void(const ExprNode&)>& visit) const {
    for (const Part& part : parts_) {
        if (part.expression) {
            melta::report::forEachSum(*part.expression, visit);
        }
    }
}

}  // namespace melta::report
