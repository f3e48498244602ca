#pragma once
// "Редактор": opens the text export TMP\report.txt of the program folder in a text program
// ("Notepad / Wordpad") or in the word processor ("Word"); on this desktop both go to the
// program the desktop has for the file's type.

#include <QDialog>

#include <functional>

class QRadioButton;

namespace melta::frame {

class TFormOpenProg : public QDialog {
    Q_OBJECT
public:
    explicit TFormOpenProg(QWidget* parent = nullptr);

    QRadioButton* TextEditor = nullptr;
    QRadioButton* Word = nullptr;

    void ButtonOKClick();
    // Where the document is opened; tests replace it.
    static std::function<bool(const QString&)>& opener();
};

}  // namespace melta::frame
