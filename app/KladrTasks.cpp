/*
 * Recodes the cards by the classifier and installs the classifier's tables. In an installation
 * ReceiveKladrBild gets the file from the user and ReceiveKladr does the work: an archive goes
 * through unpackArchive first, then each table present is put in place by replaceKept and indexed.
 * The steps share the ini value sPathKLADR, which is written before IsKladr and IsKladrStreet run,
 * because they are handed ProgIni and not the folder just filled.
 */
#include "app/KladrTasks.h"

#include "app/OpenFileChoice.h"
#include "app/TableStage.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/LibZE.h"
#include "core/M_Lib.h"
#include "core/M_LibTables.h"
#include "core/SpisDModule.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace melta {

// The classifier is opened with true before the walk and with false after it, both inside the
// staged work. An exception in between leaves the function through RunStaged.
void VklKladrAll(TSpisDModule& spis, TDModSprav& sprav, WorkingTables& tables) {
    RunStaged(tables, {&spis.ApTableSpis}, {}, sPathWorkGod + QStringLiteral("KLADRSTAGE\\"), [&] {
        OpenKladr(sprav, true);
        xbase::Table& cards = spis.ApTableSpis.table();
        // Order 0 walks the records in their physical order, so a key changed by the edits cannot
        // move a card and make the loop skip or repeat it.
        cards.setOrder(0);
        for (cards.first(); !cards.eof(); cards.skip()) {
            cards.edit();
            cards.setBool(u"L_KLADR", true);
            cards.setBool(u"L_KL_STREE", true);
            cards.post();
            // Both flags are already posted when the codes are set. SetKladrCodes may leave the
            // record in edit, hence the second post, which is made only when the table is not back
            // in Browse.
            sprav.SetKladrCodes(cards);
            if (cards.state() != xbase::Table::State::Browse)
                cards.post();
        }
        OpenKladr(sprav, false);
    });
}

}  // namespace melta

namespace melta {
namespace {

constexpr int kHelpKladr = 20;
const QString kSet = QStringLiteral(" из комплекта для установки справочника КЛАДР.");

QString ownKladr() {
    return sys::resolvePath(QStringLiteral("kladr\\"));
}

bool samePath(const QString& a, const QString& b) {
    // canonicalFilePath resolves links but is empty for a file that does not exist, so the
    // absolute path stands in. Upper case makes kladr.dbf and KLADR.DBF count as the same file.
    const auto form = [](const QString& p) {
        const QString c = QFileInfo(p).canonicalFilePath();
        return (c.isEmpty() ? QFileInfo(p).absoluteFilePath() : c).toUpper();
    };
    return form(a) == form(b);
}

// The target replaced by the source, the old file kept as "o_" + name until the copy is whole
// and put back when it is not.
bool replaceKept(const QString& source, const QString& folder, const QString& name) {
    const QString target = sys::resolvePath(folder, name);
    const QString kept = sys::resolvePath(folder, QStringLiteral("o_") + name);
    // QFile::rename does not overwrite, so an "o_" file left from an earlier run would block the
    // renaming below.
    QFile::remove(kept);
    const bool hadOld = QFileInfo::exists(target);
    if (hadOld && !QFile::rename(target, kept))
        return false;
    if (QFile::copy(source, target)) {
        // QFile::copy passes on the source's permissions; a table copied from a read-only medium
        // would otherwise stay unwritable here.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                     QFile::ReadOther);
        QFile::remove(kept);
        return true;
    }
    // A partly written target has to go first, since the kept file cannot be renamed onto an
    // existing name.
    QFile::remove(target);
    if (hadOld)
        QFile::rename(kept, target);
    return false;
}

// Steps 4 to 6: the archive and its volumes checked and unpacked into kladr\.
bool unpackArchive(const QFileInfo& archive) {
    const QString name = archive.fileName().toUpper();
    if (name != QLatin1String("KLADR.ARJ") && name != QLatin1String("BASE.ARJ")) {
        ui::warning(QStringLiteral("Не обнаружены файлы KLADR.ARJ или BASE.ARJ") + kSet);
        return false;
    }
    // For KLADR.ARJ the files KLADR.A01 to KLADR.A05 must lie beside it; the first one missing
    // ends the reception before anything is unpacked.
    for (int i = 1; i <= 5; ++i) {
        const QString volume = archive.completeBaseName() + QStringLiteral(".A0%1").arg(i);
        const QString path = sys::resolvePath(archive.absolutePath(), volume);
        if (!QFileInfo(path).isFile()) {
            ui::warning(QStringLiteral("Не обнаружен файл ") + path + kSet);
            return false;
        }
    }
    QDir().mkpath(ownKladr());
    sys::ProcessStatus status;
    // The command e unpacks without stored folders, so the tables land directly in kladr\; -v goes
    // on through the volumes and -y answers arj's questions, which nobody could answer here.
    const bool ran = RunProgWait(QStringLiteral("arj"),
                                 {QStringLiteral("e"), QStringLiteral("-v"), QStringLiteral("-y"),
                                  archive.absoluteFilePath(), ownKladr(), QStringLiteral("*.*")},
                                 sPathProg, &status);
    bool ok = ran && !status.crashed && status.exitCode == 0;
    ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sPathKLADR"),
                         sPathProg + QStringLiteral("kladr\\kladr.dbf"));
    if (ok)
        ok = IsKladr(*ProgIni, sPathProg) && IsKladrStreet(*ProgIni, sPathProg);
    if (!ok)
        ui::warning(
            QStringLiteral("После распаковки, программа не обнаружила файлы (Kladr.dbf или "
                           "Street.dbf) составляющие справочник КЛАДР."));
    return ok;
}

}  // namespace

// The flag ok carries the outcome through the steps: once false, no further table is handled and
// the general failure message is shown. A failed archive therefore gives two messages, its own and
// that one.
bool ReceiveKladr(TDModSprav& sprav, const QString& chosen,
                  const std::function<void(int)>& progress) {
    const auto report = [&](int value) {
        if (progress)
            progress(value);
    };
    report(0);
    const QFileInfo f(chosen);
    QString source = f.absolutePath() + QLatin1Char('/');
    bool ok = true;
    if (f.suffix().toUpper() != QLatin1String("ARJ")) {
        ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sPathKLADR"),
                             source + QStringLiteral("kladr.dbf"));
    } else {
        ok = unpackArchive(f);
        source = ownKladr();
    }
    // Without an ini value the program's own CHECKPSN\checkpsn.exe is assumed, which gives the
    // folder CHECKPSN/ETKLADR/.
    const QString etkladr = QFileInfo(sys::resolvePath(ProgIni->readString(
                                          QStringLiteral("Main"), QStringLiteral("sPathCheckPSN"),
                                          sPathProg + QStringLiteral("CHECKPSN\\checkpsn.exe"))))
                                .absolutePath() +
                            QStringLiteral("/ETKLADR/");
    bool refreshed = false;
    const char* const names[] = {"kladr.dbf", "street.dbf", "doma.dbf"};
    for (int i = 0; i < 3 && ok; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        const QString from = sys::resolvePath(source, name);
        // A missing table is no failure by itself, so a set without doma.dbf installs. The checks
        // after the loop decide whether the result is usable.
        if (!QFileInfo(from).isFile())
            continue;
        // The tables are closed before their file is exchanged, and PlaceKladr runs before the
        // index is built on the new file.
        sprav.CloseKladrTables();
        report(50 * i + 5);
        // Unpacked archives already lie in kladr\, and the user may choose the kladr.dbf there.
        // replaceKept would then rename its own source to "o_" and find nothing to copy.
        if (!samePath(from, sys::resolvePath(ownKladr(), name)))
            ok = replaceKept(from, ownKladr(), name);
        report(50 * i + 10);
        // The second copy is optional: without that folder, or when the copy fails, ok stays as it
        // was and the installation goes on.
        if (QFileInfo(etkladr).isDir() && replaceKept(from, etkladr, name))
            refreshed = true;
        report(50 * i + 20);
        sprav.PlaceKladr();
        if (i == 0)
            sprav.KladrIndexPunkt(nullptr);
        else if (i == 1)
            sprav.KladrIndexStreet(nullptr);
        else
            sprav.KladrIndexHouse(nullptr);
    }
    if (refreshed) {
        // Indexes beside the exchanged tables describe the old records. The neighbouring KLADR
        // folder is emptied too: for CHECKPSN/ETKLADR/ that is CHECKPSN/KLADR/.
        DelFilesMask(etkladr, QStringLiteral("*.cdx"));
        const QString checkKladr = QFileInfo(etkladr + QStringLiteral("..")).canonicalFilePath() +
                                   QStringLiteral("/KLADR/");
        if (QFileInfo(checkKladr).isDir())
            DelFilesMask(checkKladr, QStringLiteral("*.*"));
    }
    report(100);
    if (!ok) {
        ui::warning(QStringLiteral("Cбой при установке справочников КЛАДР."));  // Latin C
        return false;
    }
    // For an unpacked set the ini still names the folder the user chose; from here on it names the
    // program's own copy.
    ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sPathKLADR"),
                         sPathProg + QStringLiteral("KLADR\\kladr.dbf"));
    if (IsKladr(*ProgIni, sPathProg) && IsKladrStreet(*ProgIni, sPathProg)) {
        ui::information(QStringLiteral("Установка справочников КЛАДР завершена ."));
        return true;
    }
    // The refused tables stay in kladr\; only the path to them is cleared.
    ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sPathKLADR"), QString());
    ui::information(QStringLiteral(
        "Отказ в подключении справочников КЛАДР. Возможно справочники старой версии."));
    return false;
}

void ReceiveKladrBild(TDModSprav& sprav, QWidget* parent,
                      const std::function<void(int)>& progress) {
    if (ui::confirm(
            QStringLiteral("Начать прием справочника нас. пунктов KLADR (для адресной части "
                           "личных сведений)?"),
            ui::Yes | ui::No | ui::Help, kHelpKladr) != ui::Yes)
        return;
    const QString chosen = ChooseOpenFile(
        parent, QStringLiteral("Расположение упакованных справочников KLADR"), sPathProg,
        QStringLiteral("КЛАДР (Kladr.arj или base.arj ) (*.arj *.ARJ);;Справочник "
                       "КЛАДР (Kladr.dbf) (kladr.dbf KLADR.DBF)"));
    if (chosen.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The result can be dropped because ReceiveKladr has already told the user of success or
    // failure.
    ReceiveKladr(sprav, chosen, progress);
    QApplication::restoreOverrideCursor();
}

}  // namespace melta
