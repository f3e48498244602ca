// Viewrep: shows a prepared report file that another program of the system has written, lets
// the user edit its highlighted cells, print and export it, and ends when the preview closes.
//   Viewrep <file.frp> [<folder Y> <table Y> [<folder B> <table B>]]

#include "platform/ui/Translations.h"
#include "viewer/TForm1.h"
#include "viewer/TForm3.h"
#include "viewer/ViewerScript.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

int main(int argc, char** argv) {
    melta::ui::useRussianDates();
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Просмотр отчета"));
    QApplication::setQuitOnLastWindowClosed(false);
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator);
    }

    const melta::viewer::ViewerScript script = melta::viewer::ViewerScript::fromEnvironment();
    if (script.isActive()) {
        script.install();
    }
    melta::viewer::TForm3 start(QApplication::arguments().mid(1));
    if (script.isActive()) {
        start.onRunCreated = [&script](melta::viewer::TForm1& run) {
            run.onPreviewShown = [&script](melta::viewer::TForm1& r) { script.run(r); };
        };
    }
    start.show();
    QTimer::singleShot(0, &start, &melta::viewer::TForm3::FormShow);
    return app.exec();
}
