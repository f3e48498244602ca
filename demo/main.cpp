// MeltaDemo <program folder>: lays out a complete sample working folder there.
#include "demo/DemoFolder.h"

#include "core/RefDataError.h"
#include "platform/xbase/XbaseError.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "Использование: MeltaDemo <папка программы>\n";
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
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
