/*
 * Saves the prepared report first, because the saved file's size decides where it is shown. The
 * viewer works on that file, while the own preview is a callback of the caller. The two flags
 * bFrView and bBigReport are shared globals, set anew by each call that gets past the save.
 */
#include "reports/frame/ShowPrepared.h"

#include "core/CommVar.h"
#include "core/LibZE.h"
#include "platform/ini/IniFile.h"
#include "platform/report/FrpFile.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBox.h"
#include "reports/frame/VarOtch.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace melta {
namespace {

// The error box is installed only for the time of the start, so a failed start is reported through
// ui::error.
bool runViewer(const QStringList& arguments) {
    SetErrorBox([](const QString& text) { ui::error(text); });
    const bool started = RunProgWait(sPathProg + QStringLiteral("Viewrep"), arguments, sPathProg);
    SetErrorBox(nullptr);
    return started;
}

}  // namespace

ShownIn ShowPreparedReport(report::Report& report, const ShowPreparedOptions& options) {
    const QString saved = sPathProg + options.fileName;
    // An old copy may be read-only, which can block its removal, so write permission is given back
    // first.
    QFile::setPermissions(saved, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(saved);
    QString error;
    if (!report::FrpFile::save(report.prepared(), saved, &error)) {
        throw std::runtime_error(error.toStdString());
    }
    bFrView = ProgIni->readBool(QStringLiteral("Main"), QStringLiteral("bFrView"), true);
    bBigReport = options.large(QFileInfo(saved).size());
    if (QFile::exists(saved) && bFrView && bBigReport) {
        if (runViewer(QStringList{options.fileName} + options.viewerArgs)) {
            return ShownIn::Viewer;
        }
        options.ownPreview(true);
        return ShownIn::OwnPreview;
    }
    options.ownPreview(false);
    return ShownIn::OwnPreview;
}

}  // namespace melta
