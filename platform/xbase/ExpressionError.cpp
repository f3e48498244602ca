/*
 * Builds the exception for a faulty expression and returns it for the caller to throw, adding the
 * position only when it is above zero.
 */
#include "platform/xbase/ExpressionError.h"

namespace melta::xbase {

XbaseError expressionError(const QString& text, const QString& what, int position) {
    QString message = QStringLiteral("Ошибка в выражении \"%1\": %2").arg(text, what);
    if (position > 0) {
        message += QStringLiteral(" (позиция %1)").arg(position);
    }
    return XbaseError(message);
}

}  // namespace melta::xbase
