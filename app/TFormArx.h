#pragma once
// "Резервное копирование": the choice where the archive lives (a floppy, which here is the
// folder A of the program folder; a folder the user picks; the program's own arx folder,
// the default) and the buttons that save and restore the data (ArxBackup.h does the work).
// The folder edit is open only while "Произвольный каталог " is chosen. After "Восстановить"
// the caller has to end the program when endProgram() says so.

#include "app/ArxBackup.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace melta {

class TFormArx : public QDialog {
    Q_OBJECT
public:
    explicit TFormArx(QWidget* parent = nullptr);

    ArxPlace place() const;
    bool endProgram() const { return endProgram_; }

    void Button1Click();
    void Button2Click();
    void ButtonExitClick();
    void ButtonHelpClick();
    void RadioButtonBClick();

    QRadioButton* RadioButtonA = nullptr;
    QRadioButton* RadioButtonB = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QLineEdit* DirectoryEditArx = nullptr;
    QToolButton* DirectoryButton = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* ButtonExit = nullptr;
    QPushButton* ButtonHelp = nullptr;

private:
    void chooseFolder();
    bool endProgram_ = false;
};

}  // namespace melta
