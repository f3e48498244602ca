/*
 * Adds folder creation to Qt's file dialog. accept() looks at the typed name before Qt does: it
 * resolves the path, asks, creates the folder and only then lets the base class finish.
 */
#include "platform/ui/FolderDialog.h"

#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace melta::ui {

FolderDialog::FolderDialog(QWidget* parent, const QString& caption, const QString& start)
    : QFileDialog(parent, caption, start) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, true);
    setOption(QFileDialog::DontUseNativeDialog, true);  // the typed name reaches accept()
}

QString FolderDialog::getFolder(QWidget* parent, const QString& caption, const QString& start) {
    FolderDialog dialog(parent, caption, start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

void FolderDialog::accept() {
    // This is the object name Qt gives the name field of its own dialog. If it is not found, the
    // typed text counts as empty and Qt's normal handling applies.
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit != nullptr ? edit->text().trimmed() : QString();
    if (!typed.isEmpty()) {
        // A relative name is taken from the folder on show: "new" in /data gives /data/new. An
        // absolute path stays as typed.
        const QString path = QDir(directory()).absoluteFilePath(typed);
        if (!QFileInfo::exists(path)) {
            if (confirm(QStringLiteral("Папка %1 не существует. Создать ее?").arg(path),
                        Yes | No) != Yes) {
                // Leaving without the base accept() keeps the dialog open for another try.
                return;
            }
            // mkpath() creates missing parent folders as well.
            if (!QDir().mkpath(path)) {
                error(QStringLiteral("Не удалось создать папку %1.").arg(path));
                return;
            }
        }
    }
    QFileDialog::accept();
}

}  // namespace melta::ui
