#include "core/forms/TFormAskFile.h"

#include "platform/sys/Paths.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {

namespace {

TFormAskFile::TextViewer& viewer() {
    static TFormAskFile::TextViewer v;
    return v;
}

void plainViewer(const QString& path, QWidget* parent) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::error(QStringLiteral("Отсутствует файл ") + path);
        return;
    }
    QDialog d(parent);
    d.setWindowTitle(path);
    auto* v = new QVBoxLayout(&d);
    auto* text = new QPlainTextEdit(&d);
    text->setReadOnly(true);
    text->setPlainText(melta::text::fromOem(f.readAll()));
    v->addWidget(text);
    d.resize(800, 600);
    d.exec();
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
    if (!QFileInfo::exists(path)) {
        ui::information(QStringLiteral("Отсутствует файл ") + fileName_);
        return;
    }
    if (viewer()) {
        viewer()(path, this);
    } else {
        plainViewer(path, this);
    }
}

}  // namespace melta
