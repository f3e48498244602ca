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
    QStringList args = app.arguments().mid(1);
    const bool anew = args.removeAll(QStringLiteral("--anew")) > 0;
    if (args.size() != 1) {
        err << "Использование: MeltaDemo [--anew] <папка программы>\n";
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
