/*
 * Runs four pension-fund print jobs over the same Szv4Pack, which differ in dialog groups, pages,
 * fallback values and template. Each entry gives RunPfrKey two steps: the first fills the global
 * run state from the settings once the dialog is accepted, the second opens the tables, prepares
 * the pack and shows it. The second step reads FormaPF and CurFilSpis from those globals, so they
 * must be set before openModule. Three jobs end in handOver, while the form of one card exports
 * its text and opens the preview itself.
 */
#include "reports/pfr/ReportPfLists.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/export/TextExport.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"
#include "reports/frame/PreviewLoop.h"
#include "reports/frame/ShowPrepared.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"
#include "reports/frame/funct.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/ReportSzv4.h"
#include "reports/pfr/Szv4Walk.h"
#include "reports/pfr/TFormYslPF.h"

#include <QDir>

#include <stdexcept>

namespace melta {

int KolDocPachPF = 0;

namespace {

const QString kSzv = QStringLiteral("SZV");
const QString kMain = QStringLiteral("Main");

int readSzv(const char* key, int fallback) {
    return ProgIni->readInteger(kSzv, QString::fromLatin1(key), fallback);
}

// A refused filter throws here, before the tables open, and RunPfrKey shows the message in place
// of the report.
void readFilter() {
    const PersonFilter::Stored filter =
        PersonFilter::fromStored(ProgIni->readString(kSzv, QStringLiteral("sFilSpis"), {}));
    if (filter.refused) {
        // The message speaks of the section [Main], but this filter was read from [SZV], so the
        // name is swapped in a copy.
        QString message = filter.message;
        throw std::runtime_error(
            message.replace(QStringLiteral("[Main]"), QStringLiteral("[SZV]")).toStdString());
    }
    CurFilSpis = filter.filter;
}

// The stored pack number, 2 in place of 1 or less, written back and read again.
void readPackNumber(int fallback) {
    const int stored = readSzv("iNomPach", fallback);
    ProgIni->writeInteger(kSzv, QStringLiteral("iNomPach"), stored <= 1 ? 2 : stored);
    NomPachPF = readSzv("iNomPach", fallback);
}

// The setting counts years from 1998: a stored 4 gives 2002 and 5 gives 2003.
int godPF(int fallback) {
    return ProgIni->readInteger(kMain, QStringLiteral("OtchGod"), fallback) + 1998;
}

std::vector<int> onlyPages(std::initializer_list<int> pages) {
    return std::vector<int>(pages);
}

// SPIS open and filtered (by filter when given, else the stored one), FIRMA and the towns.
void openModule(TDModOtch& module, const QString& filter) {
    module.ApTSpis.open();
    module.ApTFirma.open();
    module.ApTK_regKW.open();
    module.ApTFirma.table().first();
    // FormaPF must be set by now, because it decides whether the two SZVK tables are opened.
    if (FormaPF == 43) {
        module.ApTSzvk.open();
        module.ApTSzvkStaj.open();
    }
    module.ApTSpis.table().setFilter(filter.isEmpty() ? CurFilSpis : filter);
    module.ApTSpis.table().first();
}

void exportText(const report::Report& report, const QString& path, double charWidth) {
    report::TextExport text;
    text.charWidth = charWidth;
    QString error;
    if (!text.exportReport(report.prepared(), path, &error)) {
        ui::warning(QStringLiteral("Файл ") + path + QStringLiteral(" не записан.\n") + error);
    }
}

// The list to Viewrep when it holds a person, else (or when Viewrep cannot start) to the own
// preview, after the text export of the pack lists.
void handOver(Szv4Pack& pack, const QString& fileName, bool textExport) {
    report::Report& report = pack.report();
    const auto preview = [&report, textExport](bool) {
        if (textExport) {
            QDir().mkpath(sys::resolvePath(sPathProg, QStringLiteral("Tmp")));
            exportText(report, sys::resolvePath(sPathProg, QStringLiteral("TMP\\report.txt")), 6.5);
        }
        RunPreviewLoop(report, QStringLiteral("RepPF"));
    };
    const auto large = [](qint64) { return KolChelPF > 0; };
    // KolDocPach is set while the report is being prepared, so handOver must follow
    // pack.prepare().
    KolDocPachPF = report.variables().value(QStringLiteral("KolDocPach")).toInt();
    ShowPreparedReport(report, {fileName, large, {}, preview});
}

void runKey(bool& flag, const YslPFGroups& groups, int card, const std::function<void()>& readState,
            const std::function<void()>& body) {
    RunPfrKey(flag, {groups, card, {}, readState, body});
}

// Turns one-based group numbers into dialog flags: {1, 2, 10} switches on persons, staj and date
// and leaves the rest off. The numbers must lie in 1 to 10, as they index the array directly.
YslPFGroups groupsOf(std::initializer_list<int> numbers) {
    YslPFGroups g;
    bool* items[] = {&g.persons, &g.staj, &g.forma, &g.katpf,    &g.terr,
                     &g.tip,     &g.vid,  &g.pack,  &g.startdoc, &g.date};
    for (bool* item : items) {
        *item = false;
    }
    for (int n : numbers) {
        *items[n - 1] = true;
    }
    return g;
}

// vidKorr is only the fallback for a missing iVidKorr key. The reset comes first so that it cannot
// undo the values read after it.
void readCommon(int vidKorr) {
    ResetPfrRun();
    DateSostPF = readSzv("iDateSost", 1);
    NomDokStartPF = readSzv("iNomerDokPFStart", 1);
    FilSpisStajPF = readSzv("iFilSpisStaj", 2);
    TipFormPF = readSzv("iTipFormPF", 0);
    VidKorrPF = readSzv("iVidKorr", vidKorr);
}

Szv4Pack makePack(TDModOtch& module) {
    // The pack's callbacks hold its this pointer, so it must be built directly in the caller's
    // variable. Returning an unnamed temporary guarantees that; a named local would not.
    return Szv4Pack(module, LibrarySzv4(), [](const QString& m) { ui::information(m); });
}

}  // namespace

// bRunSpisPF stays true during the run, which keeps Szv4Pack::periodStep from writing period
// records. The list has a template of its own, of which page 0 is printed.
bool ReportSpisPF() {
    runKey(
        bRunSpisPF, groupsOf({1, 2, 10}), 0,
        [] {
            readCommon(2);
            readFilter();
            GodPF = godPF(4);
            FormaPF = 0;
        },
        [] {
            TDModOtch module;
            openModule(module, {});
            Szv4Pack pack = makePack(module);
            pack.setTemplateFile(QStringLiteral(":/templates/pfr/RepSpis.xml"));
            pack.setPages(onlyPages({0}));
            // Extra variables are set after the pack's own, so the date with slashes replaces the
            // one with dots.
            pack.setExtraVariables([](report::Variables& v) {
                v.set(QStringLiteral("DateSost"),
                      PfDayDate(DateSostPF).toString(QStringLiteral("dd/MM/yyyy")));
            });
            pack.prepare();
            handOver(pack, QStringLiteral("spis.frp"), false);
            module.closeAll();
        });
    return true;
}

bool ReportLgotSpis() {
    runKey(
        bRunLgotSpis, groupsOf({1, 2, 8, 9, 10}), 0,
        [] {
            readCommon(0);
            // The number is also stored back: a run that finds 1 in the settings prints pack 2 and
            // leaves 2 there.
            readPackNumber(1);
            readFilter();
            GodPF = godPF(5);
            FormaPF = 41;
        },
        [] {
            TDModOtch module;
            openModule(module, {});
            Szv4Pack pack = makePack(module);
            pack.setPages(onlyPages({5, 6}));
            pack.prepare();
            handOver(pack, QStringLiteral("spislg.frp"), true);
            module.closeAll();
        });
    return true;
}

bool ReportSpisSzv4() {
    runKey(
        bRunSZV, groupsOf({1, 2, 8, 9, 10}), 0,
        [] {
            readCommon(2);
            NomPachPF = readSzv("iNomPach", 1);
            readFilter();
            GodPF = godPF(5);
            FormaPF = 0;
            KatPF = ProgIni->readString(kSzv, QStringLiteral("sKatPF"), QStringLiteral("НР"));
            TerrPF = ProgIni->readString(kSzv, QStringLiteral("sTerr"), {});
            SetVersOtch(333);
        },
        [] {
            TDModOtch module;
            openModule(module, {});
            Szv4Pack pack = makePack(module);
            pack.setPages(onlyPages({4}));
            pack.prepare();
            handOver(pack, QStringLiteral("spisszv4.frp"), true);
            module.closeAll();
        });
    return true;
}

// No global flag marks this job, so a local one satisfies RunPfrKey. The card's number goes to the
// dialog as well as to the filter.
bool ReportSzv4P(int recNo) {
    bool flag = false;
    runKey(
        flag, groupsOf({3, 6, 7, 9, 10}), recNo,
        [] {
            readCommon(0);
            readPackNumber(2);
            // Read over readCommon's value; the two differ only when the key is missing, 2 here
            // against 1 there.
            NomDokStartPF = readSzv("iNomerDokPFStart", 2);
            FormaPF = readSzv("iForma", 41);
            GodPF = godPF(4);
        },
        [recNo] {
            TDModOtch module;
            // This job does not read the stored person filter; the row number alone selects the
            // card, for example RECNO() = 17.
            openModule(module, QStringLiteral("RECNO() = ") + QString::number(recNo));
            Szv4Pack pack = makePack(module);
            pack.setPages(FormaPF == 42   ? onlyPages({2})
                          : FormaPF == 43 ? onlyPages({3})
                                          : onlyPages({1}));
            // Replaces the Start that the pack sets itself: with NomDokStartPF at 5 the form gets
            // 6.
            pack.setExtraVariables(
                [](report::Variables& v) { v.set(QStringLiteral("Start"), NomDokStartPF + 1); });
            pack.prepare();
            KolDocPachPF = pack.report().variables().value(QStringLiteral("KolDocPach")).toInt();
            exportText(pack.report(), sPathProg + QStringLiteral("exp.txt"),
                       FormaPF == 42 ? 5.8 : 6.5);
            RunPreviewLoop(pack.report(), QStringLiteral("RepPF"));
            module.closeAll();
        });
    return true;
}

}  // namespace melta
