/*
 * Loads the viewer's export switch from Melta.ini into a fresh settings object, with false as the
 * default for the key.
 */
#include "viewer/ViewerSettings.h"

#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"

namespace melta::viewer {

ViewerSettings ViewerSettings::read() {
    ViewerSettings settings;
    const ini::IniFile file(sys::resolvePath(QStringLiteral("Melta.ini")));
    settings.propExport =
        file.readBool(QStringLiteral("FrView"), QStringLiteral("bPropExport"), false);
    return settings;
}

}  // namespace melta::viewer
