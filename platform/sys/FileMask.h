#pragma once
// Windows-style file masks: "*" any run of characters, "?" one character, "[abc]" one of a
// set, "[a-z]" a range, "[!abc]" none of a set; letters match in any case. "*.*" matches
// every name, with or without a dot, as it does for a Windows user. A "[" without its "]"
// stands for itself.

#include <QString>

namespace melta::sys {

bool matchesMask(const QString& name, const QString& mask);

}  // namespace melta::sys
