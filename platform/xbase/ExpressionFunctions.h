#pragma once
// The functions an expression may call: each with its parameter types (checked when parsing)
// and its evaluation over already evaluated arguments. IIF is here for its name and types
// only; the evaluator runs it itself, since it evaluates one branch. The helpers below are the
// text conversions of those functions, shared with the operators.

#include "platform/xbase/Expression.h"

#include <QString>
#include <QStringView>

namespace melta::xbase {

// Longest text an expression builds; a longer one is an error, not an allocation.
constexpr int kMaxExpressionText = 65535;

// What a function sees besides its arguments: the row and, for its messages, the expression
// text and the position of the call.
struct ExpressionCall {
    const RowSource& row;
    const QString& text;
    int position;
    [[noreturn]] void fail(const QString& what) const;
};

struct ExpressionFunction {
    const char* name;
    // One letter per parameter: C, N, D, L; '*' a text, number or date; '?' any type.
    const char* params;
    int minArgs;
    Value::Type result;  // for IIF, the type of its branches
    Value (*eval)(const Value* args, int count, const ExpressionCall& call);
};

// The function of that name in any letter case, or nullptr.
const ExpressionFunction* findExpressionFunction(QStringView name);
bool isIif(const ExpressionFunction* function);

// STR: n right-justified in width characters with decimals digits after the point, rounded
// half away from zero; "*" repeated width times when it does not fit. Without a width STR
// takes the value's own: a field's width, 7 for RECNO(), 5 for YEAR(), 3 for MONTH(), at
// least 3 for VAL(), and for other expressions and literals 10 digits and the decimals.
QString formatStr(double n, int width, int decimals);
// A double argument as a count or position: NaN is 0, the rest clamped to int.
int toInt(double n);
// Text of the 866 byte CHR(n) stands for.
QString chrText(int code);

}  // namespace melta::xbase
