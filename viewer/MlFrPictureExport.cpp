#include "viewer/MlFrPictureExport.h"

#include "viewer/TMlfrPictureExportForm.h"
#include "viewer/ViewerMessages.h"
#include "viewer/biff/WholeFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace melta::viewer {

MlFrPictureExport::MlFrPictureExport(Kind kind, DesktopOpener* opener)
    : kind_(kind), opener_(opener ? opener : &DesktopOpener::standard()) {
    askOptions = [](MlFrPictureExport& filter) {
        return TMlfrPictureExportForm::ask(filter, QApplication::activeWindow());
    };
    showError = [](const QString& text) { errorBox(QApplication::activeWindow(), text); };
}

QString MlFrPictureExport::furtherPageFileName(const QString& path, int number) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    return info.dir().filePath(
        QStringLiteral("%1_%2%3").arg(base).arg(number, 3, 10, QLatin1Char('0')).arg(extension));
}

bool MlFrPictureExport::exportReport(const report::PreparedReport& report, const QString& path,
                                     QString* error) {
    if (showDialog && askOptions && !askOptions(*this)) {
        return true;
    }
    const QVector<int> all = pagesToExport(report);
    const QVector<int> chosen = range.pick(all);
    if (chosen.isEmpty()) {
        *error = range.noPageMessage(int(all.size()));
        return false;
    }
    int written = 0;
    for (int p : chosen) {
        const int pageNumber = int(all.indexOf(p)) + 1;
        const QString file =
            written == 0 ? path : furtherPageFileName(path, furtherPageNumber(written, pageNumber));
        const QByteArray picture = drawPage(report.pages[p]);
        if (picture.isEmpty() || !biff::WriteWholeFile(file, picture)) {
            *error = biff::CannotWriteFile(file);
            return false;
        }
        ++written;
    }
    if (OpenImage && written > 0 && opener_->open(path) != DesktopOpener::Result::Opened) {
        showError(QStringLiteral("Ошибка при открытии файла ") + path);
    }
    return true;
}

}  // namespace melta::viewer
