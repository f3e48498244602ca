/*
 * Installs the CheckPSN program from a zip and records where it lies. SetCheckPSNBild asks for the
 * file and SetCheckPSN does the work: the installer is unpacked into CHECKPSN\TMP\, run there, and
 * the NP.EXE it leaves is moved up as CheckPSN.EXE. One flag, ok, runs through the steps, so after
 * a failure the remaining install steps are skipped, while the classifier refresh and the return
 * of the old program still take place. The path in the settings changes on success alone.
 */
#include "app/CheckPsnSetup.h"

#include "app/OpenFileChoice.h"
#include "core/CommVar.h"
#include "core/LibZE.h"
#include "core/M_Lib.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/CommandLine.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/sys/ZipArchive.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace melta {
namespace {

constexpr int kHelpSetup = 20;
// Relative names with a closing backslash, so file names can be appended directly; path() turns
// the result into a real path just before use.
const QString kC = QStringLiteral("CHECKPSN\\");
const QString kT = QStringLiteral("CHECKPSN\\TMP\\");

QString path(const QString& name) {
    return sys::resolvePath(name);
}

bool exists(const QString& name) {
    return QFileInfo(path(name)).isFile();
}

bool renameFile(const QString& from, const QString& to) {
    // QFile::rename does not overwrite: it returns false if the target exists. Callers therefore
    // have to clear the target name first.
    return QFile::rename(path(from), path(to));
}

// The fallback serves both a missing key and a missing ProgIni.
QString setting(const char* key, const QString& fallback) {
    return ProgIni ? ProgIni->readString(QStringLiteral("Main"), QString::fromLatin1(key), fallback)
                   : fallback;
}

// Step 3: the zip kept in CHECKPSN\, its installer extracted into TMP\.
bool extractInstaller(const QString& zipPath) {
    const QString copy = kC + QFileInfo(zipPath).fileName();
    if (!sys::copyFileOver(zipPath, path(copy)))
        return false;
    QDir::setCurrent(sPathProg);
    QStringList extracted;
    // The filter lets through NP1.EX_ alone, in any letter case. The list of extracted names is
    // needed as well as the code, since a sound zip without that member would otherwise pass as
    // success.
    const sys::ZipResult r = sys::extractZip(
        path(copy), path(kT),
        [](const QString& name) { return name.compare(u"NP1.EX_", Qt::CaseInsensitive) == 0; },
        &extracted);
    return r.code == 0 && !extracted.isEmpty();
}

// Step 6: the installer run by its command line, the installer's path last.
bool runInstaller() {
    // Without a command line the installer itself is started, as the original did; a DOS
    // program fails to start here, and RunProgWait says so.
    const QString installer = path(kT + QStringLiteral("NP1.EXE"));
    // With sRunNP1 set to "runner -x" the program is runner and its arguments are -x and the path
    // of NP1.EXE. With an empty setting NP1.EXE itself is started and gets no path of its own.
    const sys::ProgramCommand line = sys::splitProgramCommand(setting(kRunNP1Key, {}));
    const QString program = line.program.isEmpty() ? installer : line.program;
    QStringList command = line.arguments;
    if (program != installer)
        command << installer;
    QDir::setCurrent(sPathProg);
    sys::ProcessStatus status;
    // Started, not crashed and exit code 0 are all required; a crashed process has no exit code
    // worth reading.
    return RunProgWait(program, command, path(kT), &status) && !status.crashed &&
           status.exitCode == 0;
}

// Step 7: the checking program's classifier copies, from the program's classifier.
void refreshClassifierCopies() {
    const QString e = kC + QStringLiteral("ETKLADR\\");
    const QString kladrDbf = setting("sPathKLADR", sPathProg + QStringLiteral("KLADR\\kladr.dbf"));
    // The setting names the file kladr.dbf, but its folder is what is needed: D:\BASE\kladr.dbf
    // gives D:/BASE/, where street.dbf and doma.dbf are looked for too.
    const QString k =
        QFileInfo(sys::resolvePath(QString(kladrDbf).replace(QLatin1Char('\\'), QLatin1Char('/'))))
            .absolutePath() +
        QLatin1Char('/');
    for (const QString& folder : {e, kC + QStringLiteral("KLADR\\")}) {
        QDir().mkpath(path(folder));
        DelFilesMask(path(folder), QStringLiteral("*.*"));
    }
    // The first name is used in the full classifier and in the copy, the second is the matching
    // table of the reduced classifier in KLADR\.
    const std::pair<const char*, const char*> pairs[] = {
        {"kladr.dbf", "k_town.dbf"}, {"street.dbf", "k_avenue.dbf"}, {"doma.dbf", "k_house.dbf"}};
    for (const auto& [name, own] : pairs) {
        const QString target = path(e + QString::fromLatin1(name));
        // A file that outlived the emptying above is left as it is.
        if (QFileInfo::exists(target))
            continue;
        const QString full = sys::resolvePath(k, QString::fromLatin1(name));
        // Decided table by table: if the full classifier has no street.dbf, KLADR\k_avenue.dbf is
        // copied under the name street.dbf.
        sys::copyFileOver(QFileInfo(full).isFile()
                              ? full
                              : path(QStringLiteral("KLADR\\") + QString::fromLatin1(own)),
                          target);
    }
}

}  // namespace

bool SetCheckPSN(const QString& zipPath) {
    if (QFileInfo(zipPath).suffix().toUpper() != QLatin1String("ZIP"))
        return false;
    QDir().mkpath(path(kT));
    DelFilesMask(path(kT), QStringLiteral("*.*"));
    const bool extracted = extractInstaller(zipPath);
    bool ok = extracted;
    // The old program makes way only for a new one; otherwise it stays as it is.
    if (extracted && exists(kC + QStringLiteral("CheckPSN.EXE"))) {
        // The previous .OLD has to go, for the rename would refuse an existing target.
        QFile::remove(path(kC + QStringLiteral("CheckPSN.OLD")));
        ok = renameFile(kC + QStringLiteral("CheckPSN.EXE"), kC + QStringLiteral("CheckPSN.OLD"));
    }
    // The member is stored as NP1.EX_, while runInstaller starts NP1.EXE.
    if (ok)
        ok = renameFile(kT + QStringLiteral("NP1.EX_"), kT + QStringLiteral("NP1.EXE"));
    if (exists(kC + QStringLiteral("NP1.PIF")))
        sys::copyFileOver(path(kC + QStringLiteral("NP1.PIF")),
                          path(kT + QStringLiteral("NP1.PIF")));
    if (ok)
        ok = runInstaller();
    // Exit code 0 is not enough: the installer must also have left NP.EXE. The target name is free
    // here, because an old CheckPSN.EXE was renamed above.
    if (ok)
        ok = exists(kT + QStringLiteral("NP.EXE")) &&
             renameFile(kT + QStringLiteral("NP.EXE"), kC + QStringLiteral("CheckPSN.EXE"));
    refreshClassifierCopies();
    // Puts the old program back if the steps failed after it was set aside. If CheckPSN.EXE is
    // still in place, as after a failed unpacking, nothing is moved.
    if (!ok && exists(kC + QStringLiteral("CheckPSN.OLD")) &&
        !exists(kC + QStringLiteral("CheckPSN.EXE")))
        renameFile(kC + QStringLiteral("CheckPSN.OLD"), kC + QStringLiteral("CheckPSN.EXE"));
    if (ok) {
        if (ProgIni)
            ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sPathCheckPSN"),
                                 sPathProg + kC + QStringLiteral("CheckPSN.EXE"));
        ui::information(QStringLiteral("Успешно завершен прием проверочной программы CheckPSN"));
    } else {
        ui::warning(QStringLiteral("Неудачно завершен прием проверочной программы CheckPSN"));
    }
    return ok;
}

void SetCheckPSNBild(QWidget* parent) {
    if (ui::confirm(QStringLiteral("Начать прием проверочной программы CheckPSN?"),
                    ui::Yes | ui::No | ui::Help, kHelpSetup) != ui::Yes)
        return;
    const QString zip =
        ChooseOpenFile(parent, QStringLiteral("Выбор файла инсталляции программы CheckPSN"),
                       sPathProg, QStringLiteral("Программа CheckPSN (cpsn400*.zip) (cpsn*.zip)"));
    // An empty name means the dialog was left without a choice.
    if (zip.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The result is dropped, since SetCheckPSN shows its own message at the end.
    SetCheckPSN(zip);
    QApplication::restoreOverrideCursor();
}

}  // namespace melta
