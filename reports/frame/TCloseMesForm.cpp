/*
 * Tells the user that a report file was written and lets him read it. A click on the view button
 * makes a fresh UTF-8 copy of the file and hands that copy, not the original, to the opener. The
 * form stays open afterwards, so the copy can be made and viewed again.
 */
#include "reports/frame/TCloseMesForm.h"

#include "core/CommVar.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/text/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "reports/frame/VarOtch.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace melta::frame {

// Returns a reference to one static function, so an assignment through it holds for every form
// opened later.
std::function<bool(const QString&)>& TCloseMesForm::opener() {
    static std::function<bool(const QString&)> open = [](const QString& path) {
        return sys::openDocument(path);
    };
    return open;
}

TCloseMesForm::TCloseMesForm(const QString& path, QWidget* parent) : QDialog(parent), path_(path) {
    setWindowTitle(ReportProgramTitle());
    LabMessage = new QLabel(QStringLiteral("Файл ") + path + QStringLiteral(" записан"), this);
    LabMessage->setAlignment(Qt::AlignCenter);
    LabMessage->setWordWrap(true);
    ButtonView = new QPushButton(QStringLiteral("Просмотр"), this);
    ButtonExit = new QPushButton(QStringLiteral("Выход"), this);
    connect(ButtonView, &QPushButton::clicked, this, &TCloseMesForm::viewClicked);
    connect(ButtonExit, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonView);
    buttons->addWidget(ButtonExit);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabMessage);
    layout->addLayout(buttons);
}

// An empty source still yields an empty copy and its path; only a file that cannot be opened gives
// the empty result.
QString TCloseMesForm::WriteViewCopy() const {
    QFile source(path_);
    if (!source.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString target = sys::resolvePath(QStringLiteral("tmp.txt"));
    // The previous call left its copy read-only, so it must be made writable before it can be
    // removed and written again.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(target);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        return {};
    }
    // Line by line, as the desktop's text programs read it.
    while (!source.atEnd()) {
        // Code page 866 has one byte per character, so cutting at line ends never splits one.
        // readLine keeps the line end, which therefore reaches the copy.
        QByteArray line = source.readLine();
        out.write(text::fromOem(line).toUtf8());
    }
    out.close();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

// Each of the two steps has its own message: the first names the source file, the second the copy.
void TCloseMesForm::viewClicked() {
    const QString copy = WriteViewCopy();
    if (copy.isEmpty()) {
        ui::error(QStringLiteral("Не могу прочитать файл ") + path_);
        return;
    }
    if (!opener()(copy)) {
        ui::error(QStringLiteral("Не могу открыть файл ") + copy);
    }
}

void ShowCloseMes(const QString& path) {
    TCloseMesForm form(path);
    form.exec();
}

}  // namespace melta::frame
