// MeltaDemo [--anew] <program folder>: lays out a complete sample working folder there. A
// folder that holds a working folder already (its tabl\FIRMA.DBF) is left as it is, so that the
// user's changes survive another start; --anew lays it out again.
#include "demo/DemoFolder.h"

#include "core/RefDataError.h"
#include "platform/sys/Paths.h"
#include "platform/xbase/XbaseError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const char* const usage =
        "Использование: MeltaDemo [--anew] <папка программы>\n"
        "Готовит в папке программы рабочую папку с примером: справочники, организацию и "
        "людей.\n"
        "  --anew  подготовить папку заново, даже если она уже подготовлена\n";
    QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        QTextStream(stdout) << usage;
        return 0;
    }
    const bool anew = args.removeAll(QStringLiteral("--anew")) > 0;
    // Any other option is no folder name.
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) {
        err << usage;
        return 2;
    }
    const QString folder = QDir(args[0]).absolutePath();
    if (!anew && melta::sys::pathExists(
                     melta::sys::resolvePath(folder, QStringLiteral("tabl\\FIRMA.DBF")))) {
        QTextStream(stdout) << "Рабочая папка уже подготовлена: " << folder << "\n";
        return 0;
    }
    if (!QDir().mkpath(folder)) {
        err << "Не удалось создать папку " << folder << "\n";
        return 1;
    }
    try {
        melta::demo::buildDemoFolder(folder);
    } catch (const melta::RefDataError& e) {
        err << e.message() << "\n";
        return 1;
    } catch (const melta::xbase::XbaseError& e) {
        err << e.message() << "\n";
        return 1;
    }
    QTextStream(stdout) << "Рабочая папка подготовлена: " << folder << "\n";
    return 0;
}
