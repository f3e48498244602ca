/*
 * Maps positional arguments to named fields and resolves the report's path.
 */
#include "viewer/ViewerCommandLine.h"

#include "platform/sys/Paths.h"

#include <QDir>

namespace melta::viewer {

ViewerCommandLine ViewerCommandLine::fromArguments(const QStringList& arguments) {
    // Reading past the end gives empty text, so two arguments fill fileName and yFolder and leave
    // the rest empty.
    const auto at = [&arguments](int i) { return i < arguments.size() ? arguments[i] : QString(); };
    return ViewerCommandLine{at(0), at(1), at(2), at(3), at(4)};
}

QString ViewerCommandLine::reportPath() const {
    if (fileName.isEmpty()) {
        return QString();
    }
    return sys::resolvePath(QDir::currentPath(), fileName);
}

}  // namespace melta::viewer
