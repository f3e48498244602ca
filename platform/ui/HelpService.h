#pragma once
// Help by context number. Each program names its help file once ("melta.hlp",
// "Ml_otch.hlp"); a context number then opens the page help/<file base>/<number>.html below
// the help folder (by default the program folder's "help") in the desktop's browser. When the
// page is missing the user is told plainly that no help is installed. The pages themselves are
// not the program's; tests may replace the opener.

#include <QString>
#include <QUrl>

#include <functional>

namespace melta::ui {

class HelpService {
public:
    static void setHelpFile(const QString& fileName);  // "melta.hlp": pages under help/melta/
    static QString helpFile();
    static void setHelpFolder(const QString& folder);  // empty: <program folder>/help
    static QString helpFolder();

    // The page of a context number; context 0 is the contents page "index.html".
    static QString pagePath(int context);
    // Opens the page, or says that no help is installed. Returns true when a page was opened.
    static bool show(int context);

    using Opener = std::function<bool(const QUrl&)>;
    static Opener setOpener(Opener opener);  // nullptr: QDesktopServices::openUrl
};

}  // namespace melta::ui
