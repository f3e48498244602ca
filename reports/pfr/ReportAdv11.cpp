/*
 * Serves the two ADV-11 keys. ReportAdv11EF loads the run state from the settings and opens the
 * entry form; ReportAdv11R asks the conditions and hands over to runAdv11R, which fills the same
 * globals, builds the report, exports and previews it, and offers to write the exchange file.
 * SetVarsADV11 and the file step read those globals, so they must be loaded first. Failures while
 * building travel as exceptions to the two entries, which show them as a message.
 */
#include "reports/pfr/ReportAdv11.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Template.h"
#include "platform/report/export/TextExport.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "reports/frame/PreviewLoop.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"
#include "reports/frame/funct.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/TFormADV11.h"
#include "reports/pfr/TFormMesFile.h"
#include "reports/pfr/TFormYslPF.h"

#include <QDir>

#include <stdexcept>

// Q_INIT_RESOURCE declares a function of the global namespace, so it does not link when used
// inside melta; hence this wrapper outside it.
static void initRepAdv11ResourcesOutsideNamespace() {
    Q_INIT_RESOURCE(pfrforms);
}

namespace melta {

QString DateSostTextPF;

namespace {

const QString kSzv = QStringLiteral("SZV");
const QString kMain = QStringLiteral("Main");
const QString kFirma = QStringLiteral("Firma");
const QString kAdv = QStringLiteral("ADV11");

QString rub(Money m) {
    return QString::number(CurrToRub(m));
}

// A table without a current row gives empty text, so an empty FIRMA.DBF leaves blanks in the
// report.
QString firmaText(const xbase::Table& firma, const char* name) {
    return firma.eof() ? QString() : firma.asString(QString::fromLatin1(name)).trimmed();
}

PfFirma firmaOf(const xbase::Table& t) {
    return {firmaText(t, "REG_PF"), firmaText(t, "INN"), firmaText(t, "KOD_PRICH"),
            firmaText(t, "NAME")};
}

void showBuildError(const std::exception& e) {
    ui::error(QStringLiteral("Ошибка при построении отчета.\n") + QString::fromUtf8(e.what()));
}

YslPFGroups reportGroups() {
    YslPFGroups g;
    g.persons = g.staj = g.forma = g.terr = g.tip = g.vid = false;
    return g;
}

// A failed export only warns; the preview and the exchange file still follow.
void exportText(const report::Report& report) {
    QDir().mkpath(sys::resolvePath(sPathProg, QStringLiteral("TMP")));
    report::TextExport text;
    QString error;
    if (!text.exportReport(report.prepared(),
                           sys::resolvePath(sPathProg, QStringLiteral("TMP\\report.txt")),
                           &error)) {
        ui::warning(error);
    }
}

// The FIRMA table stays open on its first row through the preview, because the file step reads the
// organisation from it again afterwards.
void runAdv11R() {
    TDModOtch module;
    module.ApTFirma.open();
    module.ApTFirma.table().first();
    NomPachPF = ProgIni->readInteger(kAdv, QStringLiteral("iNomPach"), 1);
    NomDokADV11 = ProgIni->readInteger(kSzv, QStringLiteral("iNomerDokPFStart"), 1);
    DateSostPF = ProgIni->readInteger(kSzv, QStringLiteral("iDateSost"), 1);
    KatPF = ProgIni->readString(kSzv, QStringLiteral("sKatPF"), QStringLiteral("НР"));
    TerrPF = ProgIni->readString(kSzv, QStringLiteral("sTerr"), {});
    DateSostTextPF = DatePropis(PfDayDate(DateSostPF));
    SetVersOtch(333);
    // The setting holds the year as an offset from 1998: the default 5 means 2003.
    GodPF = ProgIni->readInteger(kMain, QStringLiteral("OtchGod"), 5) + 1998;
    // CompletePfLine prints these two into a pack record, so amounts left by an earlier run of the
    // program must not remain in them.
    PackStrPF = PackNakPF = Money();
    const Adv11Values values = LoadADV11(*ProgIni, GodPF);
    report::Report report;
    PrepareADV11(report, values, module.ApTFirma.table());
    exportText(report);
    RunPreviewLoop(report, QStringLiteral("RepADV11"));
    const PfFirma firma = firmaOf(module.ApTFirma.table());
    // Runs before the question, whatever the answer: WriteFilePFToDisk only completes what tmp.txt
    // already holds.
    WriteFileADV11(*ProgIni, firma);
    // Folder and name come from the same functions WriteFilePFToDisk uses, so the user confirms
    // the path that will be written.
    const QString question = QStringLiteral("Записать файл ") + PfTargetFolder() +
                             PfFileName(NomPachPF, firma.regPf) + QStringLiteral(" ?");
    if (ui::confirm(question) == ui::Yes) {
        WriteFilePFToDisk(firma,
                          {[](const QString& m) { ui::information(m); }, [] { ShowMesFile(); }});
    }
    module.closeAll();
}

}  // namespace

// Reads GodPF, DateSostTextPF and the settings besides its arguments, so callers must have loaded
// the run state before.
void SetVarsADV11(report::Variables& v, const Adv11Values& values, const xbase::Table& firma) {
    v.set(QStringLiteral("FioRuk"),
          ProgIni->readString(kFirma, QStringLiteral("sSurnameRuk"), {}) + " " +
              ProgIni->readString(kFirma, QStringLiteral("sNameRuk"), {}) + " " +
              ProgIni->readString(kFirma, QStringLiteral("sPatronRuk"), {}));
    v.set(QStringLiteral("OKPO"), ProgIni->readString(kFirma, QStringLiteral("sKodOKPO"), {}));
    v.set(QStringLiteral("RaschPer"), GodPF);
    v.set(QStringLiteral("DateSost"), DateSostTextPF);
    // Without a date in the values, the last day of the report year stands in: for GodPF 2003 the
    // text is "31" декабря 2003.
    const std::optional<QDate> date = Adv11Date(values.dateSost);
    v.set(QStringLiteral("DataSostoyan"),
          date ? DatePropis(*date) : QStringLiteral("\"31\" декабря ") + QString::number(GodPF));
    v.set(QStringLiteral("KolPach"), values.kolPach);
    v.set(QStringLiteral("KolLic"), values.chisLic);
    v.set(QStringLiteral("KodTarif"),
          ProgIni->readString(kSzv, QStringLiteral("sKatPF"), QStringLiteral("НР")));
    // One line per group, in the order of values.rows; the columns are year, insurance part and
    // funded part. The row number is appended, so the second row of the first group fills
    // DolgBegY2, DolgBegStr2 and DolgBegNak2.
    const char* stems[3][3] = {{"DolgBegY", "DolgBegStr", "DolgBegNak"},
                               {"YplachY", "YplachStr", "YplachNak"},
                               {"DolgEndY", "DolgEndStr", "DolgEndNak"}};
    const std::array<Money, 6> totals = SumADV11(values);
    for (int g = 0; g < 3; ++g) {
        // Tells a group with no row set from one whose amounts add up to zero, which the total
        // alone cannot show.
        bool anySet = false;
        for (int r = 0; r < 3; ++r) {
            const Adv11Row& row = values.rows[g][r];
            anySet = anySet || row.set;
            const QString n = QString::number(r + 1);
            // Unset rows still get their variables, as empty text, so the report shows a blank and
            // not a 0.
            v.set(QString::fromLatin1(stems[g][0]) + n, row.set ? QString::number(row.year) : "");
            v.set(QString::fromLatin1(stems[g][1]) + n, row.set ? rub(row.str) : QString());
            v.set(QString::fromLatin1(stems[g][2]) + n, row.set ? rub(row.nak) : QString());
        }
        // Each group owns two neighbouring totals: group 1 puts totals[2] into itog3 and totals[3]
        // into itog4.
        v.set("itog" + QString::number(2 * g + 1), Adv11ItogText(totals[2 * g], anySet));
        v.set("itog" + QString::number(2 * g + 2), Adv11ItogText(totals[2 * g + 1], anySet));
    }
    v.set(QStringLiteral("NachPriz"), Adv11TarifText(values.prizTarif));
    v.set(QStringLiteral("NachStr"), rub(values.nachStr));
    v.set(QStringLiteral("NachNak"), rub(values.nachNak));
    v.set(QStringLiteral("RegPF"), firmaText(firma, "REG_PF"));
    v.set(QStringLiteral("InnFirm"), firmaText(firma, "INN"));
    v.set(QStringLiteral("KppFirm"), firmaText(firma, "KOD_PRICH"));
    v.set(QStringLiteral("NameFirm"), firmaText(firma, "NAME"));
    v.set(QStringLiteral("DoljDir"), firmaText(firma, "DOLJ_DIR"));
    v.set(QStringLiteral("DoljIsp"), firmaText(firma, "DOLJ"));
    v.set(QStringLiteral("Ispoln"), firmaText(firma, "SURNAME") + " " + firmaText(firma, "NAME2") +
                                        " " + firmaText(firma, "PATRON"));
}

// The variables must be set before prepare(), which builds the pages from them; later changes
// would not show in those pages.
void PrepareADV11(report::Report& report, const Adv11Values& values, const xbase::Table& firma) {
    initRepAdv11ResourcesOutsideNamespace();
    QString error;
    if (!report.tmpl().loadFile(QStringLiteral(":/templates/pfr/RepADV11.xml"), &error)) {
        throw std::runtime_error(error.toStdString());
    }
    SetVarsADV11(report.variables(), values, firma);
    if (!report.prepare(&error)) {
        throw std::runtime_error(error.toStdString());
    }
}

// Returns true even when the form fails, since the error has already been shown inside the entry.
bool ReportAdv11EF() {
    RunLibraryEntry([]() {
        NomPachPF = ProgIni->readInteger(kAdv, QStringLiteral("iNomPach"), 1);
        DateSostPF = ProgIni->readInteger(kSzv, QStringLiteral("iDateSost"), 1);
        DateSostTextPF = DatePropis(PfDayDate(DateSostPF));
        GodPF = ProgIni->readInteger(kMain, QStringLiteral("OtchGod"), 5) + 1998;
        try {
            TFormADV11 form;
            form.exec();
        } catch (const std::exception& e) {
            showBuildError(e);
        }
    });
    return true;
}

bool ReportAdv11R() {
    RunLibraryEntry([]() {
        try {
            // Declining the conditions skips the whole run, yet the entry still returns true.
            if (ShowYslPF(reportGroups(), 0, true)) {
                runAdv11R();
            }
        } catch (const std::exception& e) {
            showBuildError(e);
        }
    });
    return true;
}

}  // namespace melta
