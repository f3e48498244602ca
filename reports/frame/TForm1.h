#pragma once
// The host form of a report run, "Формирование отчета...": the progress bar of the person
// loop and "Отмена", which sets bOtchCancel. Shown without being modal while the loop runs;
// the loop lets the window system run once per person.

#include <QDialog>

class QGroupBox;
class QProgressBar;
class QPushButton;

namespace melta {

class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* ButtonEsc = nullptr;
};

}  // namespace melta
