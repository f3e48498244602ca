#pragma once
// Expressions of memo texts and band scripts: numbers, 'texts' and "texts", report variables
// and special names (PAGE#, TOTALPAGES, LINE#, ...), data-set fields written Dataset."FIELD",
// + - * / div mod, comparisons = <> < > <= >=, and or not, and the functions IIF, STR,
// FORMATFLOAT, FORMATDATETIME, TRIM, UPPERCASE, LOWERCASE, COPY, LENGTH, PADL, PADR, INT,
// FRAC, ROUND, ABS, MIN, MAX and SUM(expr[, 'Band']). An array element Name[i] is the name
// "Arr_" + Name + "_" + i (i a whole number), so [VsegoMes[CURRENT#]] reads Arr_VsegoMes_3 on
// the third row. Names match without regard to case. An
// expression is parsed once into a tree and evaluated against a context; what a name means is
// the context's affair. Every fault (syntax, unknown name, a text where a number is needed)
// is an ExpressionError with a Russian message, never a crash.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace melta::report {

struct ExpressionError {
    QString message;
};

struct ExprNode {
    enum class Kind { Constant, Name, Element, Field, Call, Negate, Not, Binary };
    Kind kind = Kind::Constant;
    QVariant constant;
    QString name;   // Name: the name; Element: the array; Field: the data set; Call: the
                    // upper-cased function
    QString field;  // Field: the field name
    QString op;     // Binary: "+", "-", "*", "/", "DIV", "MOD", "=", "<>", "<", ">", "<=",
                    // ">=", "AND", "OR"
    std::vector<std::unique_ptr<ExprNode>> args;
};

class EvalContext {
public:
    virtual ~EvalContext() = default;
    // The value of a name; throws ExpressionError when the name means nothing.
    virtual QVariant name(const QString& name) = 0;
    virtual QVariant field(const QString& dataSet, const QString& field) = 0;
    // The running total of a SUM node.
    virtual QVariant aggregate(const ExprNode& sumNode);
};

// Parses text; throws ExpressionError.
std::unique_ptr<ExprNode> parseExpression(const QString& text);
// Evaluates a tree; throws ExpressionError.
QVariant evaluate(const ExprNode& node, EvalContext& context);
// Calls visit on every SUM node of the tree, outermost first.
void forEachSum(const ExprNode& node, const std::function<void(const ExprNode&)>& visit);

}  // namespace melta::report
