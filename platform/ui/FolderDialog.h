#pragma once
// The folder chooser of the programs: Qt's own file dialog in folder mode, in which a folder
// the user types that does not exist yet may be created (after a question) instead of being
// refused. Returns the chosen folder, or the empty text when the user cancels.

#include <QFileDialog>

namespace melta::ui {

class FolderDialog : public QFileDialog {
    Q_OBJECT
public:
    FolderDialog(QWidget* parent, const QString& caption, const QString& start = {});

    static QString getFolder(QWidget* parent, const QString& caption, const QString& start = {});

public slots:
    void accept() override;
};

}  // namespace melta::ui
