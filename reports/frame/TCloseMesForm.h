#pragma once
// The end-of-report form: "Файл <path> записан", "Просмотр" and "Выход". "Просмотр" copies
// the written file (code page 866) into tmp.txt of the program folder as readable text,
// makes that copy read-only and opens it in the desktop's text program.

#include <QDialog>

class QLabel;
class QPushButton;

namespace melta::frame {

class TCloseMesForm : public QDialog {
    Q_OBJECT
public:
    explicit TCloseMesForm(const QString& path, QWidget* parent = nullptr);

    QLabel* LabMessage = nullptr;
    QPushButton* ButtonView = nullptr;
    QPushButton* ButtonExit = nullptr;

    // "Просмотр" without the opening: writes tmp.txt and returns its path (empty on failure).
    QString WriteViewCopy() const;
    // Where the desktop opens tmp.txt; tests replace it.
    static std::function<bool(const QString&)>& opener();

private:
    void viewClicked();
    QString path_;
};

// Shows the form modally for the written file and frees it.
void ShowCloseMes(const QString& path);

}  // namespace melta::frame
