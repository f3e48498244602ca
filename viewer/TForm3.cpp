/*
 * Runs the whole viewer from a small waiting window: FormShow parses the arguments, lets a TForm1
 * do the run, closes the window and leaves the event loop with 0 or 1; the button leaves it with
 * 0.
 */
#include "viewer/TForm3.h"

#include "viewer/TForm1.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta::viewer {

TForm3::TForm3(QStringList arguments, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      arguments_(std::move(arguments)) {
    setWindowTitle(QStringLiteral("Отчеты программы \"МЕЛТА\""));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Прием отчета ..."), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto* button = new QPushButton(QStringLiteral("Отмена"), this);
    connect(button, &QPushButton::clicked, this, &TForm3::Button1Click);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    setFixedSize(280, 110);
}

void TForm3::FormShow() {
    const ViewerCommandLine line = ViewerCommandLine::fromArguments(arguments_);
    int exitCode = 0;
    {
        // The inner block destroys the run, and its preview with it, before the program is told to
        // exit; only the exit code outlives it.
        TForm1 run;
        if (onRunCreated) {
            onRunCreated(run);
        }
        run.OpenAndShowReport(line.fileName, line.yFolder, line.yTable, line.bFolder, line.bTable);
        exitCode = run.failed() ? 1 : 0;
    }
    close();
    QCoreApplication::exit(exitCode);
}

void TForm3::Button1Click() {
    close();
    QCoreApplication::exit(0);
}

}  // namespace melta::viewer
