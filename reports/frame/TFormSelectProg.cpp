/*
 * Writes the electronic files of the built forms either to the target folder or, by way of a work
 * folder, for the second program in the menu. Folder and file number come from the [Main] section
 * of the INI file, and the current choice is shared through the globals sPathFileGNI and sFileGNI.
 * Both ways run each writer that WritersOfBuiltForms returns. OfferElectronicFiles shows the
 * dialog once for each kind of report that calls for it.
 */
#include "reports/frame/TFormSelectProg.h"

#include "core/CommVar.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "reports/frame/GniWriters.h"
#include "reports/frame/VarOtch.h"
#include "reports/frame/funct.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");

// Reads the setting afresh each time, so a folder just stored by FolderChosen is seen at once.
QString storedTarget() {
    return AddSlash(ProgIni->readString(kMain, QStringLiteral("sPathGNI"), QStringLiteral("a:\\")));
}

// Makes two spellings of one folder comparable, links included. canonicalFilePath is empty for a
// folder that does not exist, so the cleaned absolute path stands in for it.
QString canonicalFolder(const QString& name) {
    const QFileInfo info(sys::resolvePath(name));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

// The name is "O", five digits of the INN, two of the year and a three-digit extension. INN
// 7701234567, year 2004 and number 1 give O2345604.001. For an INN of any other length the five
// digits start one place later: 770123456789 gives 34567. A number above 999 is not cut and makes
// the extension longer.
QString GniFileName(const QString& inn, const QString& otchGod, int fileNumber) {
    const QString innPart = inn.size() == 10 ? inn.mid(4, 5) : inn.mid(5, 5);
    return QStringLiteral("O") + innPart + otchGod.mid(2, 2) + QLatin1Char('.') +
           QString::number(fileNumber).rightJustified(3, QLatin1Char('0'));
}

namespace frame {

std::function<QString(QWidget*)>& TFormSelectProg::chooser() {
    static std::function<QString(QWidget*)> choose = [](QWidget* parent) {
        return ui::FolderDialog::getFolder(parent, QStringLiteral("Выбор папки"));
    };
    return choose;
}

TFormSelectProg::TFormSelectProg(const QString& inn, QWidget* parent) : QDialog(parent), inn_(inn) {
    setWindowTitle(ReportProgramTitle());
    auto* caption =
        new QLabel(QStringLiteral("Выгрузить отчет в файл на магнитный носитель для ИМНС"), this);
    Label2 = new QLabel(this);
    Label2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    DirectoryEdit1 = new QPushButton(QStringLiteral("..."), this);
    ButtonOK = new QPushButton(QStringLiteral("ОК"), this);
    ButtonOK->setDefault(true);
    ButtonHelp = new QPushButton(QStringLiteral("Помощь"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Прекратить"), this);
    ButtonMore = new QPushButton(QStringLiteral("Дополнительно..."), this);
    PopupMenu = new QMenu(this);
    QAction* ogni = PopupMenu->addAction(QStringLiteral("сброс в ОГНИ"));
    QAction* otchet = PopupMenu->addAction(QStringLiteral("сброс в Отчет2004"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(caption, 0, 0, 1, 4);
    layout->addWidget(Label2, 1, 0, 1, 3);
    layout->addWidget(DirectoryEdit1, 1, 3);
    layout->addWidget(ButtonOK, 2, 0);
    layout->addWidget(ButtonHelp, 2, 1);
    layout->addWidget(ButtonCancel, 2, 2);
    layout->addWidget(ButtonMore, 3, 0, 1, 2);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormSelectProg::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonHelp, &QPushButton::clicked, this, [] { ui::HelpService::show(120); });
    connect(otchet, &QAction::triggered, this, [] { ui::HelpService::show(120); });
    connect(ogni, &QAction::triggered, this, &TFormSelectProg::OgniClick);
    connect(ButtonMore, &QPushButton::clicked, this,
            [this] { PopupMenu->popup(ButtonMore->mapToGlobal(QPoint(2, ButtonMore->height()))); });
    connect(DirectoryEdit1, &QPushButton::clicked, this, [this] {
        const QString folder = chooser()(this);
        if (!folder.isEmpty() && !FolderChosen(folder)) {
            ui::error(QStringLiteral("Не могу создать папку ") + folder);
        }
    });

    // This copy and the globals below are set as soon as the form is created, even if the user
    // then cancels.
    ProgIni->writeString(kMain, QStringLiteral("sPathOtchet2003"),
                         ProgIni->readString(kMain, QStringLiteral("sPathSoftOut"), {}));
    sPathFileGNI = storedTarget();
    sFileGNI = fileName();
    Label2->setText(sys::resolvePath(sPathFileGNI + sFileGNI));
}

// The number is read from the INI file on each call, so a change made while the form is open
// counts at the next click.
QString TFormSelectProg::fileName() const {
    return GniFileName(inn_, sOtchGod,
                       ProgIni->readInteger(kMain, QStringLiteral("iNomerFileGNI"), 1));
}

// The folder is created before anything is stored, so a failure leaves the setting, the global and
// the label as they were. An empty name changes nothing and counts as success.
bool TFormSelectProg::FolderChosen(const QString& folder) {
    if (folder.isEmpty()) {
        return true;
    }
    if (!QDir().mkpath(sys::resolvePath(folder))) {
        return false;
    }
    ProgIni->writeString(kMain, QStringLiteral("sPathGNI"), AddSlash(folder));
    sPathFileGNI = storedTarget();
    Label2->setText(sys::resolvePath(sPathFileGNI + sFileGNI));
    return true;
}

void TFormSelectProg::ButtonOKClick() {
    hide();
    // Both globals are set again from the INI file before the writers run, so that the folder and
    // the name used are the current ones.
    sPathFileGNI = storedTarget();
    sFileGNI = fileName();
    QDir().mkpath(sys::resolvePath(sPathFileGNI));
    // When no form was built the loop does not run, this stays false and the user is told that the
    // file was not written.
    bool written = false;
    for (const GniWriterRow& row : WritersOfBuiltForms()) {
        written = row.write(sPathFileGNI);
    }
    const QString path = sys::resolvePath(sPathFileGNI + sFileGNI);
    if (written) {
        TaxFileWriters().ShowFileWritten(path);
    } else {
        ui::information(QStringLiteral("Файл ") + path + QStringLiteral(" не записан."));
    }
    accept();
}

// Prepares the files in a work folder, passes each to WriteOgniItf and removes the intermediate
// file at the end.
void TFormSelectProg::OgniClick() {
    sFileGNI = fileName();
    QString folder = ProgIni->readString(kMain, QStringLiteral("sPathSoftOut"), {});
    if (folder.isEmpty()) {
        folder = sPathProg + QStringLiteral("TMP\\");
        // The default is stored, so later runs and the next opening of the form find it as the
        // setting.
        ProgIni->writeString(kMain, QStringLiteral("sPathSoftOut"), folder);
    }
    folder = AddSlash(folder);
    // A file the inspectorate's folder (or the program folder) holds is never touched.
    const QString work = canonicalFolder(folder);
    if (work == canonicalFolder(storedTarget()) || work == canonicalFolder(sys::programFolder())) {
        folder = sPathProg + QStringLiteral("TMP\\OGNI\\");
    }
    QDir().mkpath(sys::resolvePath(folder));
    const QString file = sys::resolvePath(folder + sFileGNI);
    // Removes what an earlier run may have left under this name before the writers start.
    QFile::remove(file);
    const GniWriters& writers = TaxFileWriters();
    for (const GniWriterRow& row : WritersOfBuiltForms()) {
        // A form whose data cannot be prepared is reported and skipped; the remaining ones are
        // still processed.
        if (!row.write(folder)) {
            ui::error(QStringLiteral("Ошибка подготовки данных."));
            continue;
        }
        // A valid FileStampTime takes precedence, and the clock is used only without one. Date and
        // time are both cut from this single value, so they cannot fall on different sides of
        // midnight.
        const QDateTime stamp =
            FileStampTime.isValid() ? FileStampTime : QDateTime::currentDateTime();
        // WriteOgniItf may be unset, and then the user gets a message instead of a call.
        if (writers.WriteOgniItf) {
            writers.WriteOgniItf(file, row.formCode, stamp.toString(QStringLiteral("dd.MM.yyyy")),
                                 stamp.toString(QStringLiteral("hh:mm:ss")));
        } else {
            ui::information(
                QStringLiteral("Файл для программы ОГНИ в этой версии программы еще "
                               "не формируется."));
        }
    }
    // Has to wait for the end of the loop, since WriteOgniItf is given this path for each form.
    QFile::remove(file);
    accept();
}

}  // namespace frame

void OfferElectronicFiles(const QString& inn) {
    // The first kind is dropped when bOtchDeclESN is set as well, so with all four flags on the
    // dialog appears three times. The flags are read before the first dialog opens, so a change
    // made during one does not affect the rest.
    const bool shows[4] = {bOtchESN && !bOtchDeclESN, bOtchAvPF, bOtchDeclESN, bOtchDeclPF};
    for (bool show : shows) {
        if (show) {
            frame::TFormSelectProg dialog(inn);
            dialog.exec();
        }
    }
}

}  // namespace melta
