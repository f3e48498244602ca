#pragma once
// The start window of the viewer: "Прием отчета ..." while the run opens the report. Shown,
// it runs the whole viewer run over the command line (FormShow); when the preview is closed it
// closes and ends the program, with exit code 1 when the report could not be shown.
// "Отмена" closes it and ends the program.

#include <QDialog>
#include <QStringList>

#include <functional>

namespace melta::viewer {

class TForm1;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QStringList arguments, QWidget* parent = nullptr);

    // Runs the viewer over the arguments, then closes the window and ends the event loop.
    void FormShow();

    // Called with the run before it starts (a test script hooks in here).
    std::function<void(TForm1&)> onRunCreated;

private:
    void Button1Click();

    QStringList arguments_;
};

}  // namespace melta::viewer
