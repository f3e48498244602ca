#pragma once
// The message of a faulty expression: the text, what is wrong and where (1-based position; 0
// when the fault has no one place).

#include "platform/xbase/XbaseError.h"

#include <QString>

namespace melta::xbase {

XbaseError expressionError(const QString& text, const QString& what, int position = 0);

}  // namespace melta::xbase
