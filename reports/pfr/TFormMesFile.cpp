/*
 * Tells the user that an exchange file has been written and offers to view or check it. FileNamePF
 * is read when the dialog is built and again on a click of either action button, so it must be set
 * before ShowMesFile and stay unchanged while the dialog is open. The two actions go through
 * replaceable functions, and a failure shows a warning while the dialog stays open.
 */
#include "reports/pfr/TFormMesFile.h"

#include "core/CommVar.h"
#include "core/LibZE.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/ui/MessageBox.h"
#include "reports/pfr/MesFile.h"
#include "reports/pfr/PfrFile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {

TFormMesFile::TFormMesFile(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Отчеты программы \"МЕЛТА\""));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    LabelMes = new QLabel(this);
    LabelMes->setObjectName(QStringLiteral("LabelMes"));
    LabelMes->setText(QStringLiteral("Файл ") + FileNamePF + QStringLiteral(" записан.\n") +
                      QStringLiteral("Проверить программой CHECKPSN?"));
    ButtonView = new QPushButton(QStringLiteral("Просмотр"), this);
    ButtonCheck = new QPushButton(QStringLiteral("Проверка"), this);
    ButtonExit = new QPushButton(QStringLiteral("Выход"), this);
    ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ButtonView, ButtonCheck, ButtonExit}) {
        // Keeps Enter from pressing a button through QDialog's auto-default.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelMes);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ButtonView, &QPushButton::clicked, this, &TFormMesFile::ButtonViewClick);
    connect(ButtonCheck, &QPushButton::clicked, this, &TFormMesFile::ButtonCheckClick);
    connect(ButtonExit, &QPushButton::clicked, this, &QDialog::accept);
}

// Returns a reference to one function object kept for the whole process, so assigning to the
// result changes what later clicks call.
std::function<bool(const QString&)>& TFormMesFile::openDocument() {
    static std::function<bool(const QString&)> open = [](const QString& path) {
        return sys::openDocument(path);
    };
    return open;
}

std::function<bool(const CheckRun&)>& TFormMesFile::runChecker() {
    static std::function<bool(const CheckRun&)> run = [](const CheckRun& r) {
        return RunProgWait(r.program, r.arguments, r.folder);
    };
    return run;
}

void TFormMesFile::ButtonViewClick() {
    const QString copy = sys::resolvePath(sPathProg, QStringLiteral("tmp.txt"));
    QString error;
    // The copy is made anew on each click; when that fails, the text in error is shown and nothing
    // is opened.
    if (!MakeViewCopy(FileNamePF, copy, &error)) {
        ui::warning(error);
        return;
    }
    if (!openDocument()(copy)) {
        ui::warning(QStringLiteral("Не удалось открыть файл ") + copy);
    }
}

void TFormMesFile::ButtonCheckClick() {
    // CheckFilePF gets the function that starts the program; an empty message shows nothing.
    const QString message = CheckFilePF(FileNamePF, runChecker());
    if (!message.isEmpty()) {
        ui::warning(message);
    }
}

void ShowMesFile() {
    TFormMesFile form;
    form.exec();
}

}  // namespace melta
