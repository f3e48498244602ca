/*
 * Turns a context number into the path of a local page and opens that page. The file name, folder
 * and opener are one process-wide state behind the static methods, so a change affects every later
 * call.
 */
#include "platform/ui/HelpService.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace melta::ui {
namespace {

struct HelpState {
    QString file = QStringLiteral("melta.hlp");
    QString folder;
    HelpService::Opener opener;
};

HelpState& state() {
    // Built on first use, so it is ready even for calls made during static initialization.
    static HelpState s;
    return s;
}

}  // namespace

void HelpService::setHelpFile(const QString& fileName) {
    state().file = fileName;
}
QString HelpService::helpFile() {
    return state().file;
}
void HelpService::setHelpFolder(const QString& folder) {
    state().folder = folder;
}

QString HelpService::helpFolder() {
    if (!state().folder.isEmpty())
        return state().folder;
    return QDir(sys::programFolder()).filePath(QStringLiteral("help"));
}

QString HelpService::pagePath(int context) {
    // Lower case makes "Ml_otch.hlp" with context 12 lead to ml_otch/12.html; where file names are
    // case-sensitive, the folder must be named that way. Negative numbers lead to the index page,
    // like 0.
    const QString base = QFileInfo(state().file).completeBaseName().toLower();
    const QString page = context > 0 ? QString::number(context) + QStringLiteral(".html")
                                     : QStringLiteral("index.html");
    return QDir(helpFolder()).filePath(base + QLatin1Char('/') + page);
}

bool HelpService::show(int context) {
    const QString path = pagePath(context);
    // Tested first, so that a missing page gets its own message and the opener is not called.
    if (!QFileInfo::exists(path)) {
        information(QStringLiteral("Справка не установлена: нет страницы %1.").arg(path));
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const bool opened = state().opener ? state().opener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        warning(QStringLiteral("Не удалось открыть справку %1.").arg(path));
    return opened;
}

HelpService::Opener HelpService::setOpener(Opener opener) {
    // The former opener is handed back so that the caller can restore it later.
    Opener previous = std::move(state().opener);
    state().opener = std::move(opener);
    return previous;
}

}  // namespace melta::ui
