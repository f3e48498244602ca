#include "app/DataPreparation.h"

#include "app/Reconcile.h"
#include "app/ReplaceLock.h"
#include "app/RestoreStage.h"
#include "core/CommVar.h"
#include "core/KDokMod.h"
#include "core/LibZE.h"
#include "core/M_LibRows.h"
#include "core/M_LibTables.h"
#include "core/RefDataError.h"
#include "core/SpisDModule.h"
#include "core/allvar.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Paths.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/XbaseError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <signal.h>

#include <cerrno>

#include <cmath>

namespace melta {
namespace {

const QString kTabl = QStringLiteral("tabl\\");
const QString kKladr = QStringLiteral("kladr\\");

bool exists(const QString& name) {
    return QFileInfo(sys::resolvePath(name)).isFile();
}

// Overwrites the target without asking; with no source the target stays as it is. copyUnlessKept
// is the variant that asks.
void copyIfPresent(const QString& source, const QString& target) {
    if (exists(source))
        sys::copyFileOver(sys::resolvePath(source), sys::resolvePath(target));
}

// A table of the year that exists already is replaced only when the user says so.
void copyUnlessKept(const QString& source, const QString& target) {
    if (!exists(source))
        return;
    // The question comes only when both tables exist; a missing target is filled silently.
    if (exists(target) &&
        ui::confirm(QStringLiteral("Таблица %1 уже есть. Заменить ее таблицей %2?")
                        .arg(QDir::toNativeSeparators(sys::resolvePath(target)),
                             QDir::toNativeSeparators(sys::resolvePath(source)))) != ui::Yes)
        return;
    sys::copyFileOver(sys::resolvePath(source), sys::resolvePath(target));
}

// A view may have no progress bar, so a null pointer is allowed.
void setProgress(IndexProgress* progress, int position) {
    if (progress)
        progress->setPosition(position);
}

// The sample of a table, copied in when the table is missing; folders outside the program
// folder (the full classifier) have none.
void restoreOne(const QString& folder, const QString& file) {
    if (folder.isEmpty() || file.isEmpty() || QDir::isAbsolutePath(folder))
        return;
    const QString target = folder + file;
    // The samples repeat the folder layout under PRIMER\: for tabl\TESN.DBF the sample is
    // PRIMER\tabl\TESN.DBF. A table that exists is not overwritten.
    const QString sample = QStringLiteral("PRIMER\\") + target;
    if (!exists(target) && exists(sample)) {
        const QString targetPath = sys::resolvePath(target);
        QDir().mkpath(QFileInfo(targetPath).absolutePath());
        sys::copyFileOver(sys::resolvePath(sample), targetPath);
    }
}

// An empty value switches the full classifier off; PlaceKladr has to follow where the open module
// is to go by the new setting. ProgIni must be set.
void writeKladrPath(const QString& value) {
    ProgIni->writeString(QStringLiteral("Main"), QStringLiteral("sPathKLADR"), value);
}

void writeNomVers() {
    ProgIni->writeInteger(QStringLiteral("Main"), QStringLiteral("NomVers"), iVersProg);
}

void buildKladrIndexes(TDModSprav& sprav, IndexProgress* progress) {
    sprav.KladrIndexPunkt(progress);
    sprav.KladrIndexStreet(progress);
    sprav.KladrIndexHouse(progress);
}

// The reduced classifier's region and district indexes, built while the full one is off.
void buildReducedKladrIndexes(TDModSprav& sprav) {
    const QString folder = sys::programFolder();
    // Takes only the region rows, whose characters 3 to 11 are zeros: a code starting 50000000000
    // enters under the key 50, one starting 50012000000 does not.
    if (!IsKladr(*ProgIni, folder))
        sprav.MakeIndexNtx(sprav.ApTK_Reg, kKladr + QStringLiteral("k_region.ntx"),
                           QStringLiteral("SUBSTR(CODE,1,2)"),
                           QStringLiteral("SUBSTR(CODE,3,9)=\"000000000\""), false, false);
    // Characters 9 to 11 must be zeros, and besides that either 6 to 8 are 000 or 001, or 3 to 5
    // are zeros. So 50012000000 and 50000005000 enter, while 50012005000 stays out.
    if (!IsKladr(*ProgIni, folder))
        sprav.MakeIndexNtx(
            sprav.ApTK_Dist, kKladr + QStringLiteral("k_dist.ntx"),
            QStringLiteral("SUBSTR(CODE,1,8)"),
            QStringLiteral("((SUBSTR(CODE,9,3)=\"000\") .and. ((SUBSTR(CODE,6,3)=\"000\") .or. "
                           "(SUBSTR(CODE,6,3)=\"001\") .or. (SUBSTR(CODE,3,3)=\"000\")))  "),
            false, false);
    // A second index on the same table, for lookup by name within a region: region 50, name Клин
    // and type р-н give "50КЛИН Р-Н", filled with blanks to 53 characters. The region rows
    // themselves are left out, except that all rows of regions 77 and 78 enter whatever the rest
    // of their code.
    if (!IsKladr(*ProgIni, folder))
        sprav.MakeIndexNtx(
            sprav.ApTK_Dist, kKladr + QStringLiteral("k_distnm.ntx"),
            QStringLiteral("SUBSTR(CODE,1,2)+PADR(UPPER(RTRIM(NAME)+\" \"+RTRIM(SOCR)),51,\" \")"),
            QStringLiteral("((SUBSTR(CODE,9,3)=\"000\".and.SUBSTR(CODE,3,6)<>\"000000\").OR."
                           "(SUBSTR(CODE,1,2)=\"77\").OR.(SUBSTR(CODE,1,2)=\"78\"))"),
            false, false);
}

// The full classifier, or when indexing it fails, the reduced one instead.
void indexClassifier(TDModSprav& sprav, IndexProgress* progress) {
    const QString folder = sys::programFolder();
    // The full classifier counts only with its street table. Without both there is nothing to ask
    // about, and the indexes are built at once.
    if (!IsKladr(*ProgIni, folder) || !IsKladrStreet(*ProgIni, folder)) {
        buildKladrIndexes(sprav, progress);
        return;
    }
    // The question is asked only if the indexes already exist, so "no" keeps usable ones; missing
    // indexes are built without asking.
    if (IsKladrNtx(folder) && ui::confirm(QStringLiteral(
                                  "Делать иницализацию для справочника адресов КЛАДР?")) != ui::Yes)
        return;
    try {
        buildKladrIndexes(sprav, progress);
    } catch (const xbase::XbaseError&) {
        ui::warning(QStringLiteral("Ошибка при иницализации справочника адресов КЛАДР. Он будет "
                                   "отключен."),
                    ui::Ok | ui::Help, 67);
        // The order matters: the setting is cleared, PlaceKladr moves the tables accordingly, and
        // only then are the indexes built again. A second failure is not caught here and ends
        // Inicialization.
        writeKladrPath({});
        sprav.PlaceKladr();
        buildKladrIndexes(sprav, progress);
    }
}

void closeWorkingTables(TSpisDModule& spis, TDModSprav& sprav) {
    CloseAllApTable(spis);
    spis.CloseBaseForPF();
    sprav.ApTM_Punkt.close();
    sprav.ApTK_Punkt.close();
    sprav.ApTM_Street.close();
}

// Reconciles one table of the chain; false ends the chain, with the cause in error.
bool reconcileStep(PreparationView& view, TableComponent& table, QStringList& protocol,
                   QString& error) {
    const QString file = table.fileName();
    // The template is named after the table: Spis.dbf is compared with MAIN\SPIS.STR.
    const QString templateName = QFileInfo(file).completeBaseName().toUpper() + ".STR";
    view.setStatus(QStringLiteral("Расположение ") + table.folder() + file);
    ReconcileLog log;
    const bool ok = ReconcileTable(table, QStringLiteral("MAIN\\") + templateName, log);
    // Added before the result is returned, so the protocol also holds the lines of a step that
    // failed.
    protocol << log.protocol;
    error = log.error;
    return ok;
}

bool reconcileScratch(PreparationView& view, TSpisDModule& spis, const QString& folder,
                      const QString& file, const QString& templateName, QStringList& protocol) {
    view.setStatus(QStringLiteral("Расположение ") + sys::resolvePath(folder + file));
    ReconcileLog log;
    // The scratch tables all pass through the one component ApT_Temp, one after another. A failure
    // shows in the protocol and the result, but its error text is not handed up, so it does not
    // fail the reconciliation.
    const bool ok =
        ReconcileFile(spis.ApT_Temp, QStringLiteral("MAIN\\") + templateName, file, folder, log);
    protocol << log.protocol;
    return ok;
}

bool reconcileChain(PreparationView& view, TSpisDModule& s, TDModSprav& r, QStringList& protocol,
                    QString& error) {
    // A table with the bar position shown once it is done. The equal values of 50 at the end leave
    // the bar standing while the smaller tables are handled.
    struct Step {
        TableComponent* table;
        int progress;
    };
    const Step steps[] = {
        {&s.ApTableSpis, 5}, {&s.ApTDoxod, 15},   {&s.ApTYder, 25},     {&s.ApTMes, 30},
        {&s.ApTFirma, 35},   {&r.ApTM_Punkt, 40}, {&r.ApTM_Street, 45}, {&s.ApTFirMes, 50},
        {&s.ApTStaj, 50},    {&s.ApTMesESN, 50},  {&s.ApTShop, 50},     {&s.ApTInval, 50},
        {&s.ApTSprYder, 50}, {&s.ApTExtSpis, 50},
    };
    for (const Step& step : steps) {
        // The bar moves before the result is looked at, so it shows how far the chain came even
        // when this table ends it.
        const bool ok = reconcileStep(view, *step.table, protocol, error);
        setProgress(view.progress(), step.progress);
        if (!ok)
            return false;
    }
    return true;
}

// The scratch tables in two blocks; a failure skips the rest of its block only.
void reconcileScratchTables(PreparationView& view, TSpisDModule& spis, QStringList& protocol) {
    const QString work = QStringLiteral("work\\");
    const QString avAll = QStringLiteral("AV_ALL.STR");
    bool ok = true;
    // Once ok is false the && keeps reconcileScratch from being called again. The four tables
    // share one template, AV_ALL.STR.
    for (const char* file : {"AV_ALL.DBF", "AV_PF.DBF", "AV_ESN.DBF", "FSS4.DBF"})
        ok = ok && reconcileScratch(view, spis, work, QString::fromLatin1(file), avAll, protocol);
    // ANK.DBF belongs to the first block, so it is reached only if the four before it succeeded.
    // Its folder is made first if absent.
    if (ok) {
        if (!QFileInfo(sys::resolvePath(QStringLiteral("ANK"))).isDir())
            QDir().mkpath(sys::resolvePath(QStringLiteral("ANK")));
        reconcileScratch(view, spis, QStringLiteral("ANK\\"), QStringLiteral("ANK.DBF"),
                         QStringLiteral("ANK.STR"), protocol);
    }
    // STAJ.DBF is tried only after RAB.DBF succeeded; the outcome of the first block plays no
    // part.
    if (reconcileScratch(view, spis, work, QStringLiteral("RAB.DBF"), QStringLiteral("RAB.STR"),
                         protocol))
        reconcileScratch(view, spis, work, QStringLiteral("STAJ.DBF"), QStringLiteral("STAJ.STR"),
                         protocol);
}

void checkClassifierRegions(PreparationView& view, TDModSprav& sprav) {
    view.setStatus(QStringLiteral("Расположение ") + sprav.ApTK_Reg.folder() +
                   sprav.ApTK_Reg.fileName());
    // Opening serves as the test: if the region table cannot be opened, the path of the full
    // classifier is cleared from the settings. The table is closed again either way.
    try {
        sprav.ApTK_Reg.close();
        sprav.ApTK_Reg.open();
    } catch (const xbase::XbaseError&) {
        writeKladrPath({});
    }
    sprav.ApTK_Reg.close();
}

void copyRateTable() {
    const QString yearTable = sPathWorkGod + QStringLiteral("TESN.DBF");
    if (exists(yearTable))
        return;
    if (exists(kTabl + QStringLiteral("TESN.DBF")))
        copyIfPresent(kTabl + QStringLiteral("TESN.DBF"), yearTable);
    else
        ui::error(QStringLiteral("Отсутствует файл справочника ставок ЕСН :") +
                  sys::resolvePath(yearTable));
}

// Logical fields made plain, an empty UNIC drawn, an empty DOP_ADRS made of the address.
void repairCards(PreparationView& view, TSpisDModule& spis) {
    TableComponent& c = spis.ApTableSpis;
    view.setStatus(QStringLiteral("Расположение ") + c.folder() + c.fileName());
    c.open();
    xbase::Table& t = c.table();
    t.reindex();
    // Read once before the walk and handed to NewCardUnic for each card without an identifier, so
    // a new one can be checked against those in use.
    QSet<QString> taken = spis.TakenUnics();
    // At least 1, so the division for the progress bar holds for an empty table too.
    const std::uint32_t count = std::max<std::uint32_t>(1, t.recordCount());
    int position = 0;
    for (t.first(); !t.eof() && t.recNo() <= t.recordCount(); t.skip()) {
        ++position;
        // The walk takes the bar from 80 to 85: card 50 of 200 gives 80 + round(1.25) = 81.
        setProgress(view.progress(), 80 + int(std::lround(double(position) / count * 5)));
        // The record is posted if fields were changed or if it is still being edited, so the edits
        // below start from a settled record.
        if (FixLogFields(t) > 0 || t.state() != xbase::Table::State::Browse)
            t.post();
        if (t.asString(u"UNIC").trimmed().isEmpty()) {
            t.edit();
            t.setString(u"UNIC", spis.NewCardUnic(taken));
            t.post();
        }
        if (t.asString(u"DOP_ADRS").trimmed().isEmpty()) {
            t.edit();
            // Empty parts keep their commas: without a district, Клин and Мира give ",Клин,Мира".
            // If all three are empty the result is ",,", which is no longer blank, so the card is
            // not filled again next time.
            t.setString(u"DOP_ADRS", t.asString(u"DISTRICT").trimmed() + QLatin1Char(',') +
                                         t.asString(u"PUNKT").trimmed() + QLatin1Char(',') +
                                         t.asString(u"STREET").trimmed());
            t.post();
        }
    }
    c.close();
}

// Makes sure that FIRMA.DBF has a row to stand on; a table that already has one is left alone.
void ensureFirmaRow(TSpisDModule& spis) {
    spis.ApTFirma.open();
    if (spis.ApTFirma.table().isEmpty()) {
        spis.ApTFirma.table().append();
        spis.ApTFirma.table().post();
    }
    spis.ApTFirma.close();
}

void makeIndex(TableComponent& component, const QString& index, const QString& key) {
    // The index is built from the file's path and not through the component, so the component lets
    // go of the file first.
    component.close();
    MakeIndexNtx(component.realPath(), sys::resolvePath(kTabl + index), key, {}, false, false);
}

}  // namespace

void CleanTemporaryFiles() {
    const QString folder = sys::programFolder();
    // An interrupted restore is dealt with first, so the sweep below sees the folder as that step
    // leaves it.
    FinishInterruptedRestore(folder);
    // Captures the process number from names such as spis.ntx.4312.tmp, here 4312, so that the
    // owner can be looked up.
    static const QRegularExpression indexBuild(QStringLiteral("\\.ntx\\.(\\d+)\\.tmp$"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Matches tmp.zip.part and also names with a further ending, such as tmp.zip.part.1. A
    // finished tmp.zip does not match.
    static const QRegularExpression zipPart(QStringLiteral("\\.zip\\.part(\\..*)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = files.fileName();
        if (const QRegularExpressionMatch m = indexBuild.match(name); m.hasMatch()) {
            // A build still running in another program keeps its file.
            const pid_t pid = pid_t(m.captured(1).toLongLong());
            // Signal 0 delivers nothing and only tests whether the process exists; EPERM means it
            // does but belongs to another user. Zero is ruled out because kill would take it as
            // the caller's own process group.
            if (pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM))
                continue;
            QFile::remove(path);
        } else if (zipPart.match(name).hasMatch()) {
            QFile::remove(path);
        }
    }
    // These names begin with a dot, so QDir::Hidden is needed to list them. Only the top level of
    // the program folder is searched.
    for (const QString& stale :
         QDir(folder).entryList({QStringLiteral(".unzip-*")}, QDir::Dirs | QDir::Hidden))
        QDir(QDir(folder).filePath(stale)).removeRecursively();
}

QStringList StartGateFiles() {
    QStringList files;
    for (const char* name : {"spr_dok.ntx", "short.ntx", "vid_dox.ntx", "vid_skid.ntx",
                             "vid_vich.ntx", "vid_vpl.ntx", "TESN.ntx", "T_PFR.ntx", "state.ntx"})
        files << kTabl + QString::fromLatin1(name);
    for (const char* name : {"k_punkt.ntx", "k_street.ntx", "k_dist.ntx", "k_region.ntx"})
        files << kKladr + QString::fromLatin1(name);
    return files;
}

// An empty result means that the full set is present; otherwise the first gap in list order is
// named.
QString FirstMissingStartFile() {
    for (const QString& file : StartGateFiles())
        if (!exists(file))
            return file;
    return {};
}

void RestoreFromPrimer(TSpisDModule& module) {
    for (TableComponent* c : module.components()) {
        // Closed before the file is looked for and perhaps copied in; the tables are left closed
        // for the index builds that follow.
        c->close();
        restoreOne(c->folder(), c->fileName());
    }
}

void RestoreFromPrimer(TDModSprav& m) {
    // The reference module's tables are listed by hand, so a table added there gets a sample only
    // if it is added here as well.
    for (TableComponent* b :
         {&m.ApTableSprDok, &m.ApTabCountry, &m.ApTTpStreet, &m.ApTM_Punkt, &m.ApTM_Street,
          &m.ApTK_Punkt, &m.ApTK_Dist, &m.ApTK_Reg, &m.ApTK_Street, &m.ApTK_House, &m.ApTTerr,
          &m.ApTYslTr, &m.ApTSprStaj, &m.ApTVisl, &m.ApTDopStaj}) {
        b->close();
        restoreOne(b->folder(), b->fileName());
    }
}

// Gives a new year its card list. The sources are tried in order: the nearest earlier year that
// has SPIS.DBF, then the empty start from tabl\. An existing SPIS.DBF ends it at once, so cards
// already entered are safe from being replaced.
void NewSpis(const QString& yearFolder) {
    const QString spis = QStringLiteral("SPIS.DBF");
    if (exists(yearFolder + spis))
        return;
    QDir().mkpath(sys::resolvePath(yearFolder));
    const QStringList others = {QStringLiteral("EXT_SPIS.DBF"), QStringLiteral("INVAL.DBF")};
    const int year = OtchGodYear();
    // Goes back one year at a time down to 2004: for 2007 it tries 2006, 2005 and 2004, and for
    // 2004 the loop does not run.
    for (int back = 1; back <= year - 2004; ++back) {
        const QString old = QStringLiteral("work\\YEAR%1\\").arg(year - back);
        if (!exists(old + spis))
            continue;
        copyIfPresent(old + spis, yearFolder + spis);
        // The companion tables come from the same year as the cards, so the three stay together.
        // Here the user is asked before one that exists is replaced.
        for (const QString& file : others)
            copyUnlessKept(old + file, yearFolder + file);
        break;
    }
    if (exists(yearFolder + spis))
        return;
    copyIfPresent(kTabl + spis, yearFolder + spis);
    for (const QString& file : others)
        copyUnlessKept(kTabl + file, yearFolder + file);
}

void BuildReferenceIndexes(TSpisDModule& spis, TDModSprav& sprav, IndexProgress* progress) {
    // Two ways to the same end: book goes through the reference module's own MakeIndexNtx, working
    // through the local makeIndex that closes the table first. The last argument is the bar
    // position after the step.
    const auto book = [&](TableComponent& table, const char* index, const char* key, int at) {
        sprav.MakeIndexNtx(table, kTabl + QString::fromLatin1(index), QString::fromLatin1(key), {},
                           false, false);
        setProgress(progress, at);
    };
    const auto working = [&](TableComponent& table, const char* index, const char* key, int at) {
        makeIndex(table, QString::fromLatin1(index), QString::fromLatin1(key));
        setProgress(progress, at);
    };
    book(sprav.ApTTpStreet, "short.ntx", "SHORTNAME", 5);
    book(sprav.ApTableSprDok, "spr_dok.ntx", "KOD", 10);
    book(sprav.ApTabCountry, "state.ntx", "KOD", 20);
    working(spis.ApTVidDox, "vid_dox.ntx", "KOD", 45);
    working(spis.ApTVidSkid, "vid_skid.ntx", "KOD", 50);
    working(spis.ApTVidVich, "vid_vich.ntx", "KOD", 55);
    working(spis.ApTVid_Vpl, "vid_vpl.ntx", "KOD", 60);
    // The same table gets a second index, by SORT_SPR, beside the one by code.
    working(spis.ApTVid_Vpl, "spr_vpl.ntx", "SORT_SPR", 60);
    // STR pads the number to nine places from the left, so text order equals number order: "
    // 5000" comes before "   100000", whereas unpadded "100000" would come before "5000".
    working(spis.ApTTESN, "TESN.ntx", "ORG+FOND+STR(BAZ,9,0)", 65);
    // The logical field is turned into T or F because the parts of the key are joined as text. A
    // lookup has to build its key in the same form.
    working(spis.ApTT_PFR, "T_PFR.ntx", "ORG+VOZR_GR+IIF(L_NAKOP,\"T\",\"F\")+STR(BAZ,9,0)", 70);
}

bool Inicialization(PreparationView& view) {
    IndexProgress* progress = view.progress();
    ReplaceLock lock;
    if (!lock.lockFolder(sys::programFolder())) {
        ui::warning(lock.message());
        return false;
    }
    // Runs under the lock, so another holder of the folder's lock is not working on the files
    // being swept.
    CleanTemporaryFiles();
    bool ok = false;
    try {
        TSpisDModule spis;
        TDModSprav sprav(sys::programFolder(), *ProgIni);
        try {
            for (TableComponent* c :
                 {&spis.ApTVich, &spis.ApTDoxGr, &spis.ApTYdGr, &spis.ApTVpl, &spis.ApTSzvk,
                  &spis.ApTSzvkStaj, &spis.ApTSprYder, &spis.ApTExtSpis})
                c->close();
            // From here until the rebuild ends the folder lacks its indexes. The tables named
            // above are closed beforehand, and if the work breaks off, FirstMissingStartFile can
            // report the gap at the next start.
            DelAllNtx();
            writeNomVers();
            // The samples come before the index builds, because an index can be built only for a
            // table that exists.
            RestoreFromPrimer(spis);
            RestoreFromPrimer(sprav);
            BuildReferenceIndexes(spis, sprav, progress);
            spis.OpenBaseForESN();
            spis.CloseBaseForESN();
            spis.ApTExtSpis.open();
            spis.ApTExtSpis.close();
            buildReducedKladrIndexes(sprav);
            indexClassifier(sprav, progress);
            setProgress(progress, 99);
            // Set after the last step, so an exception at any point above leaves it false.
            ok = true;
        } catch (...) {
            // Closes the tables while both modules still exist, then passes the error on to the
            // outer handlers.
            CloseAllApTable(spis);
            CloseAllApTable(sprav);
            throw;
        }
        CloseAllApTable(spis);
        CloseAllApTable(sprav);
    } catch (const xbase::XbaseError&) {
    } catch (const RefDataError&) {
    }
    // The two caught errors carry no text to the user here; either one leads to the same advice to
    // run the reconciliation. Other exceptions leave the function.
    if (!ok)
        ui::warning(QStringLiteral("Для работы программы требуется предварительная подготовка. "
                                   "Воспользуйтесь кнопкой \"Cогласование данных\"."),
                    ui::Ok, 3);
    setProgress(progress, 100);
    return ok;
}

bool ReconcileData(PreparationView& view, QStringList& protocol) {
    IndexProgress* progress = view.progress();
    ReplaceLock lock;
    if (!lock.lockFolder(sys::programFolder())) {
        ui::warning(lock.message());
        return false;
    }
    setProgress(progress, 0);
    QDir::setCurrent(sys::programFolder());
    // The result of the whole run: it stays false until the chain of main tables succeeds, and an
    // XbaseError or RefDataError later on sets it back.
    bool chain = false;
    QString error;
    try {
        TSpisDModule spis;
        TDModSprav sprav(sys::programFolder(), *ProgIni);
        closeWorkingTables(spis, sprav);
        // The chain starts with SPIS.DBF, so a new year must have received the table before that.
        NewSpis(spis.ApTableSpis.folder());
        chain = reconcileChain(view, spis, sprav, protocol, error);
        spis.ApTSzvk.close();
        spis.ApTSzvkStaj.close();
        // Runs even if the chain failed: the scratch tables do not depend on its result and do not
        // change it.
        reconcileScratchTables(view, spis, protocol);
        checkClassifierRegions(view, sprav);
        // A failure here or in FirMes12 below is swallowed, so it does not keep the cards and
        // indexes from being dealt with.
        try {
            copyRateTable();
        } catch (const xbase::XbaseError&) {
        }
        view.setStatus(QStringLiteral("Расположение ") +
                       sys::resolvePath(spis.ApTFirMes.folder() + spis.ApTFirMes.fileName()));
        try {
            spis.FirMes12();
        } catch (const xbase::XbaseError&) {
        }
        spis.ApTFirMes.close();
        view.setStatus(QStringLiteral("Расположение *.ntx"));
        // The old indexes may no longer fit tables whose structure was changed, so they go before
        // the cards are walked. The reference indexes are rebuilt only after a successful chain;
        // otherwise they stay missing and the start check notices.
        DelAllNtx();
        if (chain)
            repairCards(view, spis);
        setProgress(progress, 100);
        if (chain)
            BuildReferenceIndexes(spis, sprav, progress);
        ensureFirmaRow(spis);
        CloseAllApTable(spis);
        CloseAllApTable(sprav);
    } catch (const xbase::XbaseError& e) {
        // Also covers an error after a good chain, for example in the card repair, so success is
        // not reported for half the work.
        chain = false;
        error = e.message();
    } catch (const RefDataError& e) {
        chain = false;
        error = e.message();
    }
    if (!chain)
        ui::error(QStringLiteral("Сбой при согласовании структур данных. См. справку.") +
                      (error.isEmpty() ? QString() : QStringLiteral("\n") + error),
                  ui::Ok | ui::Help, 60);
    view.setStatus(QStringLiteral("Расположение ") + sys::programFolder());
    return chain;
}

// Returns the path of the written protocol, or an empty string if opening or any line fails.
// Truncating means the file holds the last run alone; after a failed line it may be incomplete.
QString WriteProtocol(const QStringList& lines) {
    const QString path = QDir(sys::programFolder()).filePath(QStringLiteral("LastOtch.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    for (const QString& line : lines)
        if (!WriteLnOem(file, line))
            return {};
    return path;
}

void OpenWorkTables(TSpisDModule& s, TDModSprav& r) {
    writeNomVers();
    // The working tables use names relative to the program folder, so without it as the current
    // one there is no point in opening them.
    if (!QDir::setCurrent(sys::programFolder()))
        throw xbase::XbaseError(QStringLiteral("Ошибка ввода-вывода: ") + sys::programFolder());
    s.ApTSprYder.open();
    s.ApTSprYderFirstKit();
    for (TableComponent* c :
         {&s.ApTFirma, &s.ApTableSpis, &s.ApTMes, &s.ApTDoxod, &s.ApTYder, &s.ApTShop})
        c->open();
    // These two get fresh indexes unless another user holds a lock on the table, in which case the
    // existing ones are used. Closing and opening again follows either way.
    for (TableComponent* c : {&s.ApTableSpis, &s.ApTMes}) {
        if (!c->table().isLockedByOther())
            c->table().reindex();
        c->close();
        c->open();
    }
    s.ApTInval.open();
    s.ApTExtSpis.open();
    s.ApTExtSpis.close();
    s.OpenBaseForPF();
    // Closed first because the calls above may have left them open.
    for (TableComponent* book : {&r.ApTM_Street, &r.ApTM_Punkt}) {
        book->close();
        book->open();
    }
    // Takes both modules together and comes after the tables above are open; the grouping tables
    // below are closed again afterwards.
    OpenSprNtx({&s, &r});
    for (TableComponent* c : {&s.ApTDoxGr, &s.ApTVich, &s.ApTYdGr})
        c->close();
    s.OpenBaseForESN();
    s.CloseBaseForESN();
}

}  // namespace melta
