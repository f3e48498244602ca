#pragma once
// The text of a memo split once into literal parts and [expressions]. Brackets nest and a
// bracket inside quotes does not count; an opening bracket without its closing one is text.
// The result of an expression is printed as it comes out, never evaluated again, so a value
// holding "[x]" prints "[x]".

#include "platform/report/Expression.h"

#include <QString>
#include <QVector>

#include <memory>

namespace melta::report {

class MemoText {
public:
    // Throws ExpressionError when an expression inside brackets is faulty.
    explicit MemoText(const QString& text);

    bool hasExpressions() const { return hasExpressions_; }
    // The text with each expression replaced by its value in the given number/date format.
    QString evaluate(EvalContext& context, const QString& format) const;
    // Every SUM node of the text.
    void forEachSum(const std::function<void(const ExprNode&)>& visit) const;

private:
    struct Part {
        QString text;
        std::shared_ptr<ExprNode> expression;  // null for literal text
    };
    QVector<Part> parts_;
    bool hasExpressions_ = false;
};

}  // namespace melta::report
