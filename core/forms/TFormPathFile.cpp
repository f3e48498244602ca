/*
 * Confirms the folder for a report file before the file is written, and remembers that folder for
 * the next time. PathFileGNI reads the stored folder, AskPathFile runs the dialog on it, and the
 * caller gets back only yes or no; the file itself is not written here. Inside the dialog each
 * change of folder goes through setFolder, so the trailing backslash and the name on the label
 * stay in step.
 */
#include "core/forms/TFormPathFile.h"

#include "core/CommVar.h"
#include "core/forms/SettingsWriter.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace melta {
namespace {

// A static inside a function is built at its first use, so a chooser can be set before any dialog
// exists. While it is empty, ButtonChangeClick uses Qt's own folder dialog.
TFormPathFile::FolderChooser& chooser() {
    static TFormPathFile::FolderChooser c;
    return c;
}

}  // namespace

QString WithOneBackslash(const QString& folder) {
    QString f = folder;
    while (f.endsWith(QLatin1Char('\\')) || (f.size() > 1 && f.endsWith(QLatin1Char('/'))))
        f.chop(1);
    return f + QLatin1Char('\\');
}

TFormPathFile::TFormPathFile(const QString& folder, const QString& fileName, QWidget* parent)
    : QDialog(parent), fileName_(fileName) {
    setWindowTitle(QStringLiteral("Выбор пути записи файла"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Сейчас будет произведена запись сформированного "
                                                "\nфайла отчета на магнитный носитель."),
                                 this));
    nameLabel_ = new QLabel(this);
    nameLabel_->setObjectName(QStringLiteral("LabelName"));
    layout->addWidget(nameLabel_);
    auto* buttons = new QHBoxLayout;
    auto* change = new QPushButton(QStringLiteral("Изменить путь записи"), this);
    auto* write = new QPushButton(QStringLiteral("Записать"), this);
    write->setObjectName(QStringLiteral("ButtonOK"));
    auto* cancel = new QPushButton(QStringLiteral("Прекратить"), this);
    connect(change, &QPushButton::clicked, this, &TFormPathFile::ButtonChangeClick);
    connect(write, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(change);
    buttons->addWidget(write);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setFolder(folder);
}

void TFormPathFile::setFolder(const QString& folder) {
    folder_ = WithOneBackslash(folder);
    nameLabel_->setText(QDir::toNativeSeparators(fullName()));
}

QString TFormPathFile::fullName() const {
    return sys::resolvePath(folder_ + fileName_);
}

void TFormPathFile::setFolderChooser(FolderChooser c) {
    chooser() = std::move(c);
}

void TFormPathFile::ButtonChangeClick() {
    const QString start = sys::resolvePath(folder_);
    const QString chosen =
        chooser()
            ? chooser()(this, start)
            : QFileDialog::getExistingDirectory(
                  this, QStringLiteral("Выберите путь для записи сведений на магнитный носитель"),
                  start);
    // An empty result means the choice was cancelled; passing it on would turn the folder into a
    // bare backslash.
    if (!chosen.isEmpty())
        setFolder(chosen);
}

bool AskPathFile(const QString& fileName, QString& folder) {
    TFormPathFile form(folder, fileName);
    const bool ok = form.exec() == QDialog::Accepted;
    if (ok)
        folder = form.folder();
    QDir::setCurrent(sys::programFolder());
    return ok;
}

bool PathFileGNI(const QString& fileName) {
    const QString main = QStringLiteral("Main");
    const QString key = QStringLiteral("sPathGNI");
    QString folder =
        ProgIni ? ProgIni->readString(main, key, QStringLiteral("A:\\")) : QStringLiteral("A:\\");
    const bool ok = AskPathFile(fileName, folder);
    SettingsWriter ini;
    // After a refusal folder still holds what was read, so a folder picked and then given up is
    // not stored; at most the trailing separators of the old value change.
    ini.writeString(main, key, WithOneBackslash(folder));
    ini.reportFailure();
    return ok;
}

}  // namespace melta
