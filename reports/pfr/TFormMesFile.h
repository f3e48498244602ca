#pragma once
// The file-written dialog of the pension fund's exchange files: "Файл <FileNamePF> записан."
// with "Просмотр" (the view copy tmp.txt in the desktop's program for .txt), "Проверка" (the
// fund's checking program, MesFile.h) and "Выход".

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace melta {

struct CheckRun;

class TFormMesFile : public QDialog {
    Q_OBJECT
public:
    explicit TFormMesFile(QWidget* parent = nullptr);

    QLabel* LabelMes = nullptr;
    QPushButton* ButtonView = nullptr;
    QPushButton* ButtonCheck = nullptr;
    QPushButton* ButtonExit = nullptr;

    void ButtonViewClick();
    void ButtonCheckClick();

    // How a document is opened and the checker run (tests put stand-ins here).
    static std::function<bool(const QString& path)>& openDocument();
    static std::function<bool(const CheckRun& run)>& runChecker();
};

// Shows the dialog for FileNamePF modally.
void ShowMesFile();

}  // namespace melta
