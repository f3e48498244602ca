// The windows of the text imports: the open dialog and the progress window "Чтение файла...".
#include "reports/pfr/Txt2Dbf.h"

#include "core/CommVar.h"
#include "platform/ui/MessageBox.h"
#include "reports/frame/ReportEntries.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

namespace melta {
namespace {

// The file the user chooses; empty when the dialog is cancelled.
QString OpenImportFile(const QString& filter) {
    QFileDialog dialog(nullptr, QString(), sPathProg, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

// Gives the progress bar its maximum as line feeds plus one: a file with two lines and a final
// line feed gives 3. A file that cannot be opened gives 0, and the reader reports the error.
int lineCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return static_cast<int>(file.readAll().count('\n')) + 1;
}

void readChosenFile(const QString& filter, int (*reader)(const QString&, const ImportUi&)) {
    const QString path = OpenImportFile(filter);
    // A cancelled choice ends here, before the progress window appears.
    if (path.isEmpty()) {
        return;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Чтение файла..."));
    auto* bar = new QProgressBar(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(bar);
    bar->setMaximum(lineCount(path));
    window.show();
    ImportUi ui;
    ui.message = [](const QString& text) { ui::information(text); };
    // QProgressBar ignores a value above its maximum, so the line number is capped. The reader
    // runs in this thread, and processEvents lets the window repaint meanwhile.
    ui.progress = [bar](int line) {
        bar->setValue(std::min(line, bar->maximum()));
        QApplication::processEvents();
    };
    // The returned count is not needed, as the reader reports through ui.message.
    reader(path, ui);
}

void runImport(const QString& filter, int (*reader)(const QString&, const ImportUi&)) {
    RunLibraryEntry([&]() { readChosenFile(filter, reader); });
}

}  // namespace

void ImportNdfl02() {
    runImport(QStringLiteral("*.txt (*.txt)"), &ReadNdfl02File);
}

void ImportAnk2Dbf() {
    // The literal is split because two question marks before a closing bracket form a trigraph.
    runImport(QStringLiteral("Файлы анкет (*00.0?"
                             "?)"),
              &ReadAnkFile);
}

}  // namespace melta
