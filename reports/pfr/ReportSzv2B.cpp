/*
 * Prints one request per person through Szv4Walk, with a template of its own and without Szv4Pack.
 * Once the dialog is accepted, the settings go into globals, the bases open, SPIS is filtered by
 * CurFilSpis, and preparing the report drives the walk from card to card. The walk hands its
 * results to the same sink that fills the report's variables. Standard exceptions end in one
 * message box, and the bases are closed after success, refusal or error alike.
 */
#include "reports/pfr/ReportSzv2B.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/export/TextExport.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "reports/frame/PreviewLoop.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ShowPrepared.h"
#include "reports/frame/TDModOtch.h"
#include "reports/pfr/KartFigures.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/Szv4Walk.h"
#include "reports/pfr/SzvPersons.h"
#include "reports/pfr/TFormYslPF.h"

#include <QDir>

#include <stdexcept>

static void initSzv2bResourcesOutsideNamespace() {
    // The template lies in kartforms, the collection the KART card uses too; the macro has to
    // stand outside the namespace.
    Q_INIT_RESOURCE(kartforms);
}

namespace melta {
namespace {

const QString kSzv = QStringLiteral("SZV");

void readRunState() {
    DateSostPF = ProgIni->readInteger(kSzv, QStringLiteral("iDateSost"), 1);
    NomDokStartPF = ProgIni->readInteger(kSzv, QStringLiteral("iNomerDokPFStart"), 1);
    FilSpisStajPF = ProgIni->readInteger(kSzv, QStringLiteral("iFilSpisStaj"), 2);
    // Has to be set before runRequests, which filters SPIS by it.
    CurFilSpis = SzvPersonFilter();
    // Stored as years after 1998, so 4 means 2002.
    GodPF = ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("OtchGod"), 4) + 1998;
}

void exportText(const report::Report& report) {
    QDir().mkpath(sys::resolvePath(sPathProg, QStringLiteral("TMP")));
    report::TextExport text;
    QString error;
    if (!text.exportReport(report.prepared(),
                           sys::resolvePath(sPathProg, QStringLiteral("TMP\\report.txt")),
                           &error)) {
        // The failure is shown, and the preview opens all the same.
        ui::error(error);
    }
}

void showRequests(TDModOtch& module) {
    report::Report report;
    QString error;
    if (!LoadSzv2bTemplate(report.tmpl(), &error)) {
        throw std::runtime_error(error.toStdString());
    }
    report::Variables& vars = report.variables();
    const VarSink sink = [&vars](const QString& n, const QVariant& v) { vars.set(n, v); };
    SetSzv2bVariables(*ProgIni, PfDayDate(DateSostPF), sink);
    Szv4Walk walk(module, LibrarySzv4(), sink, [](const QString& m) { ui::information(m); });
    // The sink refers to the report, this data set to the walk, and the report to this data set,
    // so all of them must live until the preparation is over.
    Szv4PersonSet persons(walk, module.ApTSpis.table());
    report.addDataSet(QStringLiteral("frDBDataSetSpis"), &persons);
    // The counter is global and may still hold an earlier total; it has to start at 0 because the
    // choice of viewer below depends on it.
    KolChelPF = 0;
    ClearVarsSZV4(sink);
    if (!report.prepare(&error)) {
        throw std::runtime_error(error.toStdString());
    }
    // Taken after the preparation, when the persons have been counted, and kept as a copy for the
    // callback.
    const int printed = KolChelPF;
    const auto large = [printed](qint64) { return Szv2bForViewer(printed); };
    ShowPreparedReport(report, {QStringLiteral("szv2b.frp"), large, {}, [&report](bool) {
                                    exportText(report);
                                    RunPreviewLoop(report, QStringLiteral("frSZV2b"));
                                }});
}

void runRequests() {
    TDModOtch module;
    module.ApTSpis.open();
    module.ApTFirma.open();
    module.ApTK_regKW.open();
    module.ApTFirma.table().first();
    module.ApTSpis.table().setFilter(CurFilSpis);
    module.ApTSpis.table().first();
    showRequests(module);
    module.closeAll();
}

void szv2bBody() {
    // Raised inside the library entry and lowered by ReportSzv2B after it, so the flag covers the
    // dialog too.
    bRunSzv2B = true;
    try {
        if (ShowYslPF(YslPFGroups{.persons = true,
                                  .staj = true,
                                  .forma = false,
                                  .katpf = false,
                                  .terr = false,
                                  .tip = false,
                                  .vid = false,
                                  .pack = false,
                                  .startdoc = false,
                                  .date = true})) {
            readRunState();
            ::OpenBaseForESN();
            ::OpenBaseForPF();
            runRequests();
        }
    } catch (const std::exception& e) {
        ui::error(QStringLiteral("Ошибка при построении отчета.\n") + QString::fromUtf8(e.what()));
    }
    ::CloseBaseForESN();
    ::CloseBaseForPF();
}

}  // namespace

bool LoadSzv2bTemplate(report::Template& tmpl, QString* error) {
    initSzv2bResourcesOutsideNamespace();
    return tmpl.loadFile(QStringLiteral(":/templates/pfr/frSZV2b.xml"), error);
}

bool ReportSzv2B() {
    RunLibraryEntry(szv2bBody);
    bRunSzv2B = false;
    return true;
}

}  // namespace melta
