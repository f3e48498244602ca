/*
 * Reports a written file and opens it on request, through a viewer hook shared by the dialogs of
 * the process or, when the hook is empty, through ViewTxtFile().
 */
#include "core/forms/TFormAskFile.h"

#include "core/forms/TFormTwoTxtStr.h"

#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {

namespace {

TFormAskFile::TextViewer& viewer() {
    // A function-local static is built on first use, so the hook can be set even while other
    // globals are still being initialised.
    static TFormAskFile::TextViewer v;
    return v;
}

}  // namespace

void TFormAskFile::setTextViewer(TextViewer v) {
    viewer() = std::move(v);
}

TFormAskFile::TFormAskFile(const QString& fileName, bool, QWidget* parent)
    : QDialog(parent), fileName_(fileName) {
    setWindowTitle(QStringLiteral("Сообщение"));
    auto* v = new QVBoxLayout(this);
    LabelFile = new QLabel(
        QStringLiteral("Файл ") + fileName.toUpper() + QStringLiteral(" записан. "), this);
    v->addWidget(LabelFile);
    auto* h = new QHBoxLayout;
    auto* view = new QPushButton(QStringLiteral("Просмотр"), this);
    auto* exit = new QPushButton(QStringLiteral("Выход"), this);
    exit->setDefault(true);
    connect(view, &QPushButton::clicked, this, &TFormAskFile::ButtonViewClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    h->addWidget(view);
    h->addWidget(exit);
    v->addLayout(h);
}

void TFormAskFile::ButtonViewClick() {
    const QString path = sys::resolvePath(fileName_);
    // The check runs on every click, as the file may have gone since the dialog opened. It tests
    // the resolved path, while the message shows the name as the caller gave it.
    if (!QFileInfo::exists(path)) {
        ui::information(QStringLiteral("Отсутствует файл ") + fileName_);
        return;
    }
    if (viewer()) {
        viewer()(path, this);
    } else {
        ViewTxtFile(path, this);
    }
}

}  // namespace melta
