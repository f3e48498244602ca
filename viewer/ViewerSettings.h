#pragma once
// What the viewer reads of the settings file Melta.ini in the program folder: [FrView]
// bPropExport, whether the export filters show their options dialog before they write. A
// missing or unreadable file leaves the dialogs off.

#include <QString>

namespace melta::viewer {

struct ViewerSettings {
    bool propExport = false;

    static ViewerSettings read();
};

}  // namespace melta::viewer
