#pragma once
// "Выбор пути записи файла": confirms the folder into which a report file for the tax
// inspectorate is written. It shows the full name of the file to be written and lets the user
// pick another folder. Folders are the system's names ("A:\" is the folder A in the program
// folder) and always end in exactly one backslash.

#include <QDialog>

#include <functional>

class QLabel;

namespace melta {

class TFormPathFile : public QDialog {
    Q_OBJECT
public:
    TFormPathFile(const QString& folder, const QString& fileName, QWidget* parent = nullptr);

    QString folder() const { return folder_; }
    void setFolder(const QString& folder);
    QString fullName() const;  // the real path of the file to be written
    void ButtonChangeClick();

    // Replaces the folder dialog (tests); returns the chosen folder, empty when cancelled.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& start)>;
    static void setFolderChooser(FolderChooser chooser);

private:
    QString folder_;
    QString fileName_;
    QLabel* nameLabel_ = nullptr;
};

// The folder with exactly one trailing backslash.
QString WithOneBackslash(const QString& folder);

// Shows the dialog from folder; on OK folder becomes the chosen one and the result is true.
// The current folder is the program folder again afterwards.
bool AskPathFile(const QString& fileName, QString& folder);
// AskPathFile from [Main] sPathGNI (default "A:\"); the folder is stored back whatever the
// answer.
bool PathFileGNI(const QString& fileName);

}  // namespace melta
