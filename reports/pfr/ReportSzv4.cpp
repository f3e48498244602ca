/*
 * Prepares the SZV-4 pack and writes its exchange records in the same walk over the filtered
 * cards. Szv4Pack ties a Szv4Walk to the template's data sets: stepping the persons moves the
 * walk, and stepping a person's periods sets the variables and writes the period records.
 * RunPfrKey is the frame shared with the list jobs: dialog, state from the settings, bases, body,
 * closing. The state travels in globals such as FormaPF and CurFilSpis, which must be filled
 * before runPack opens its tables.
 */
#include "reports/pfr/ReportSzv4.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/report/UserDataSet.h"
#include "platform/report/export/TextExport.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "reports/frame/PreviewLoop.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ReportProgramStart.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"
#include "reports/frame/funct.h"
#include "reports/pfr/PfrFile.h"
#include "reports/pfr/Szv4Walk.h"
#include "reports/pfr/TFormMesFile.h"
#include "reports/pfr/TFormYslPF.h"

#include <QCoreApplication>
#include <QDir>

static void initRepPFResourcesOutsideNamespace() {
    Q_INIT_RESOURCE(pfrforms);
}

namespace melta {
namespace {

const QString kSzv = QStringLiteral("SZV");
const QString kMain = QStringLiteral("Main");
const QString kFirma = QStringLiteral("Firma");

// The card melta_44 stood on: the number after the key, when there is one.
int currentCard() {
    const CommandLine line = ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (!line.second) {
        return 0;
    }
    // Zero stands for no card, also when the text after the key cannot be read as a row number.
    return ParseRecordNumber(*line.second).value_or(0);
}

// Runs after the dialog is accepted and before the bases open, so a refused filter ends the run
// with a message and no pack.
void readRunState() {
    NomPachPF = ProgIni->readInteger(kSzv, QStringLiteral("iNomPach"), 1);
    DateSostPF = ProgIni->readInteger(kSzv, QStringLiteral("iDateSost"), 1);
    NomDokStartPF = ProgIni->readInteger(kSzv, QStringLiteral("iNomerDokPFStart"), 1);
    FilSpisStajPF = ProgIni->readInteger(kSzv, QStringLiteral("iFilSpisStaj"), 2);
    TipFormPF = ProgIni->readInteger(kSzv, QStringLiteral("iTipFormPF"), 0);
    VidKorrPF = ProgIni->readInteger(kSzv, QStringLiteral("iVidKorr"), 2);
    FormaPF = ProgIni->readInteger(kSzv, QStringLiteral("iForma"), 42);
    const PersonFilter::Stored filter =
        PersonFilter::fromStored(ProgIni->readString(kSzv, QStringLiteral("sFilSpis"), {}));
    if (filter.refused) {
        QString message = filter.message;
        throw std::runtime_error(
            message.replace(QStringLiteral("[Main]"), QStringLiteral("[SZV]")).toStdString());
    }
    CurFilSpis = filter.filter;
    // The year is kept as an offset from 1998: 5 gives 2003.
    GodPF = ProgIni->readInteger(kMain, QStringLiteral("OtchGod"), 5) + 1998;
    KatPF = ProgIni->readString(kSzv, QStringLiteral("sKatPF"), QStringLiteral("НР"));
    TerrPF = ProgIni->readString(kSzv, QStringLiteral("sTerr"), {});
    SetVersOtch(333);
}

QString mark(bool on) {
    return on ? QStringLiteral("X") : QString();
}

// Sets what holds for the whole pack and starts KolChel, StrAll and NakAll at 0. Values from FIRMA
// are blank when the table has no row.
void setRunVariables(report::Variables& v, const xbase::Table& firma) {
    const auto firmaText = [&firma](const char* name) {
        return firma.eof() ? QString() : firma.asString(QString::fromLatin1(name)).trimmed();
    };
    v.set(QStringLiteral("KodKateg"), KatPF);
    v.set(QStringLiteral("TerritYsl"), TerrPF);
    v.set(QStringLiteral("OKPO"), ProgIni->readString(kFirma, QStringLiteral("sKodOKPO"), {}));
    v.set(QStringLiteral("Tip0"), mark(TipFormPF == 0));
    v.set(QStringLiteral("Tip1"), mark(TipFormPF == 1));
    v.set(QStringLiteral("Vid0"), mark(VidKorrPF == 0));
    v.set(QStringLiteral("Vid1"), mark(VidKorrPF == 1));
    // the marks of the SZV-K form
    v.set(QStringLiteral("Izh"), mark(TipFormPF == 0));
    // Korr and Otm need a TipFormPF other than 0: with 1, VidKorrPF 0 marks Korr, VidKorrPF 1
    // prints Otm, and VidKorrPF 2 leaves both blank.
    v.set(QStringLiteral("Korr"), mark(TipFormPF != 0 && VidKorrPF == 0));
    v.set(QStringLiteral("Otm"), TipFormPF != 0 && VidKorrPF == 1 ? "ОТМН" : "");
    v.set(QStringLiteral("NomPach"), QString::number(NomPachPF));
    v.set(QStringLiteral("Start"), NomDokStartPF);
    v.set(QStringLiteral("RaschPer"), GodPF);
    v.set(QStringLiteral("KolChel"), 0);
    v.set(QStringLiteral("StrAll"), 0);
    v.set(QStringLiteral("NakAll"), 0);
    v.set(QStringLiteral("DateSost"), PfDayDate(DateSostPF).toString(QStringLiteral("dd.MM.yyyy")));
    v.set(QStringLiteral("FioRuk"),
          ProgIni->readString(kFirma, QStringLiteral("sSurnameRuk"), {}) + " " +
              ProgIni->readString(kFirma, QStringLiteral("sNameRuk"), {}) + " " +
              ProgIni->readString(kFirma, QStringLiteral("sPatronRuk"), {}));
    v.set(QStringLiteral("RegPF"), firmaText("REG_PF"));
    v.set(QStringLiteral("InnFirm"), firmaText("INN"));
    v.set(QStringLiteral("KppFirm"), firmaText("KOD_PRICH"));
    v.set(QStringLiteral("NameFirm"), firmaText("NAME"));
    v.set(QStringLiteral("DoljDir"), firmaText("DOLJ_DIR"));
    v.set(QStringLiteral("DoljIsp"), firmaText("DOLJ"));
    v.set(QStringLiteral("Ispoln"),
          firmaText("SURNAME") + " " + firmaText("NAME2") + " " + firmaText("PATRON"));
}

// Without a row the fields are empty, and they reach the file's head and its name that way.
PfFirma firmaOf(const xbase::Table& t) {
    if (t.eof()) {
        return {};
    }
    return {t.asString(QStringLiteral("REG_PF")).trimmed(),
            t.asString(QStringLiteral("INN")).trimmed(),
            t.asString(QStringLiteral("KOD_PRICH")).trimmed(),
            t.asString(QStringLiteral("NAME")).trimmed()};
}

// The person data set of the template over the walk; fields are the card's.
class SpisDataSet : public report::DataSet {
public:
    SpisDataSet(Szv4Walk& walk, const xbase::Table& spis) : walk_(walk), spis_(spis) {}
    // Moves go to the walk and not straight to the table; value() then reads the card on which the
    // walk has left SPIS.
    void first() override { walk_.first(); }
    void next() override { walk_.next(); }
    bool eof() const override { return walk_.eof(); }
    QVariant value(const QString& field) const override {
        if (!spis_.fieldIndex(field) || spis_.eof()) {
            return {};
        }
        return spis_.asString(field).trimmed();
    }

private:
    Szv4Walk& walk_;
    const xbase::Table& spis_;
};

// Pages printed for the form (or those given); the others are left out.
void choosePages(report::Template& tmpl, std::vector<int> printed) {
    // An empty list means the choice by form: 42 prints pages 0, 2 and 4, other forms 0, 1 and 4.
    // Pages outside the list are hidden, so the {4} of ReportSpisSzv4 leaves a single page.
    if (printed.empty()) {
        printed = FormaPF == 42 ? std::vector<int>{0, 2, 4} : std::vector<int>{0, 1, 4};
    }
    for (int i = 0; i < tmpl.pages.size(); ++i) {
        tmpl.setPageVisible(i, std::find(printed.begin(), printed.end(), i) != printed.end());
    }
    tmpl.setMemoText(QStringLiteral("MemoKolSzv_K"), QString());
}

void exportText(const report::Report& report) {
    QDir().mkpath(sys::resolvePath(sPathProg, QStringLiteral("TMP")));
    report::TextExport text;
    text.charWidth = FormaPF == 42 ? 5.8 : 6.5;
    QString ignored;
    text.exportReport(report.prepared(),
                      sys::resolvePath(sPathProg, QStringLiteral("TMP\\report.txt")), &ignored);
}

// The period records are written during prepare(), before the preview opens; the question
// afterwards decides only whether WriteFilePFToDisk runs.
void buildPack(TDModOtch& module) {
    Szv4Pack pack(module, LibrarySzv4(), [](const QString& m) { ui::information(m); });
    pack.prepare();
    exportText(pack.report());
    RunPreviewLoop(pack.report(), QStringLiteral("RepPF"));
    const QString folder = PfTargetFolder();
    const QString name = PfFileName(NomPachPF, pack.firma().regPf);
    if (ui::confirm(QStringLiteral("Записать файл ") + folder + name + QStringLiteral(" ?")) ==
        ui::Yes) {
        WriteFilePFToDisk(pack.firma(),
                          {[](const QString& m) { ui::information(m); }, [] { ShowMesFile(); }});
    }
}

void runPack() {
    TDModOtch module;
    module.ApTSpis.open();
    module.ApTFirma.open();
    module.ApTK_regKW.open();
    module.ApTFirma.table().first();
    if (FormaPF == 43) {
        module.ApTSzvk.open();
        module.ApTSzvkStaj.open();
    }
    module.ApTSpis.table().setFilter(CurFilSpis);
    module.ApTSpis.table().first();
    buildPack(module);
    module.closeAll();
}

}  // namespace

// The callbacks capture this and look up report_.variables() at each call, so the pack must keep
// its address. Members are initialised in the order of their declaration, so walk_ has to stay
// declared before persons_, which takes a reference to it.
Szv4Pack::Szv4Pack(TDModOtch& module, Szv4Library library,
                   std::function<void(const QString&)> message)
    : module_(module),
      walk_(std::make_unique<Szv4Walk>(
          module, std::move(library),
          [this](const QString& n, const QVariant& v) { report_.variables().set(n, v); },
          std::move(message))),
      persons_(std::make_unique<SpisDataSet>(*walk_, module.ApTSpis.table())),
      periods_(100),
      szvk_(std::make_unique<SzvkPrint>(
          module, [this](const QString& n, const QVariant& v) { report_.variables().set(n, v); })) {
    firma_ = firmaOf(module.ApTFirma.table());
}

Szv4Pack::~Szv4Pack() = default;

// Runs on each move of the period data set, including the move past the last period. setStajVars
// gets that index too, but a record is written only for an existing period, with bWriteFilePF on
// and bRunSpisPF off.
void Szv4Pack::periodStep() {
    walk_->setStajVars(nomStaj_);
    if (nomStaj_ < static_cast<int>(walk_->periods().size()) && bWriteFilePF && !bRunSpisPF) {
        walk_->writeStaj(nomStaj_);
    }
}

void Szv4Pack::lgotStep() {
    const std::vector<LgotRow>& rows = walk_->lgotRows().rows();
    // The step past the last row leaves the variables as that row set them.
    if (lgotRow_ >= static_cast<int>(rows.size())) {
        return;
    }
    const LgotRow& r = rows[static_cast<std::size_t>(lgotRow_)];
    report::Variables& v = report_.variables();
    v.set(QStringLiteral("ysl_tr"), r.ysl);
    v.set(QStringLiteral("poskod"), r.posKod);
    v.set(QStringLiteral("vs_kod"), r.vsKod);
    v.set(QStringLiteral("kol"), r.count);
}

void Szv4Pack::prepare() {
    QString error;
    // LoadRepPFTemplate registers the resources itself; for a template given by file name the
    // comma expression does so before loading.
    const bool loaded = templateFile_.isEmpty() ? LoadRepPFTemplate(report_.tmpl(), &error)
                                                : (initRepPFResourcesOutsideNamespace(),
                                                   report_.tmpl().loadFile(templateFile_, &error));
    if (!loaded) {
        throw std::runtime_error(error.toStdString());
    }
    report::Variables& vars = report_.variables();
    setRunVariables(vars, module_.ApTFirma.table());
    // Called after setRunVariables so that a job can replace a value, as ReportSzv4P does with
    // Start.
    if (extraVariables_) {
        extraVariables_(vars);
    }
    // The head has to be written before the preparation, because stepping the bands already writes
    // period records.
    if (!WriteHeadPFToFile(firma_)) {
        throw std::runtime_error(("Файл " + PfTmpPath() + " не записан.").toStdString());
    }
    const auto sink = [&vars](const QString& n, const QVariant& v) { vars.set(n, v); };
    periods_.onFirst = [this] {
        nomStaj_ = 0;
        periodStep();
    };
    periods_.onNext = [this] {
        ++nomStaj_;
        periodStep();
    };
    periods_.onCheckEof = [this] {
        // With no periods the end comes only after index 0, so the person still gets one row; with
        // three it comes after index 2.
        return nomStaj_ > std::max(0, static_cast<int>(walk_->periods().size()) - 1);
    };
    report_.addDataSet(QStringLiteral("frDBDataSetSpis"), persons_.get());
    report_.addDataSet(QStringLiteral("frUserDatasetStaj"), &periods_);
    lgotRows_.onFirst = [this] {
        lgotRow_ = 0;
        lgotStep();
    };
    lgotRows_.onNext = [this] {
        ++lgotRow_;
        lgotStep();
    };
    lgotRows_.onCheckEof = [this] {
        // Unlike the periods, an empty list gives no row at all: 0 >= 0 is the end at once.
        return lgotRow_ >= static_cast<int>(walk_->lgotRows().rows().size());
    };
    report_.addDataSet(QStringLiteral("frUserDatasetLgotStr"), &lgotRows_);
    szvk_->attach(report_);
    choosePages(report_.tmpl(), pages_);
    for (const char* name :
         {"Pol", "DatBorn", "KodPosSpis", "TerrKoef", "StrukPodraz", "prichis", "dateis"}) {
        sink(QString::fromLatin1(name), QString());
    }
    ClearVarsSZV4(sink);
    report_.onBeginBand = [this, sink](const report::Band& band) {
        // szvk_ is given each band and told whether this is the final pass. Pol and DatBorn are
        // then taken from the card the walk stands on, which is why a finished walk is skipped.
        szvk_->beginBand(band, report_.isFinalPass());
        if (band.dataSet == QLatin1String("frDBDataSetSpis") && !walk_->eof()) {
            const xbase::Table& t = module_.ApTSpis.table();
            sink(QStringLiteral("Pol"), t.asBool(QStringLiteral("MAN")) ? "М" : "Ж");
            sink(QStringLiteral("DatBorn"),
                 t.asDate(QStringLiteral("DAT_BORN")).toString(QStringLiteral("dd.MM.yyyy")));
        }
    };
    report_.onBeginDoc = [sink] {
        // Worked out when the document begins and not here, because KolChelPF changes as persons
        // are walked.
        sink(QStringLiteral("KolDocPach"), Szv4CoverDocs(FormaPF, KolChelPF));
    };
    if (!report_.prepare(&error)) {
        throw std::runtime_error(error.toStdString());
    }
    // A failed write does not stop the walk from here, so it is checked once the preparation ends;
    // the exception keeps the pack from being previewed or offered for writing.
    if (walk_->writeFailed()) {
        throw std::runtime_error(("Файл " + PfTmpPath() + " не записан.").toStdString());
    }
}

bool LoadRepPFTemplate(report::Template& tmpl, QString* error) {
    initRepPFResourcesOutsideNamespace();
    return tmpl.loadFile(QStringLiteral(":/templates/pfr/RepPF.xml"), error);
}

int Szv4CoverDocs(int forma, int persons) {
    if (persons <= 0) {
        return 0;
    }
    // Integer division: 25 persons give 25 / 10 + 1 = 3 documents in form 42, and 25 in the other
    // forms.
    return forma == 42 ? persons / 10 + 1 : persons;
}

// Runs body only if ShowYslPF returns true, with readState before the bases open. A standard
// exception from any of the steps becomes one message box. The closing calls stand after the try
// block, so a refused dialog and a failed run reach them too.
void RunPfrKey(bool& flag, const PfrKeyRun& run) {
    RunLibraryEntry([&]() {
        flag = true;
        try {
            if (run.beforeDialog) {
                run.beforeDialog();
            }
            if (ShowYslPF(run.groups, run.card)) {
                run.readState();
                ::OpenBaseForESN();
                ::OpenBaseForPF();
                run.body();
            }
        } catch (const std::exception& e) {
            ui::error(QStringLiteral("Ошибка при построении отчета.\n") +
                      QString::fromUtf8(e.what()));
        }
        ::CloseBaseForESN();
        ::CloseBaseForPF();
    });
    // Lowered outside the entry, so the flag covers the dialog, the body and the closing.
    flag = false;
}

bool ReportSzv4A() {
    PfrKeyRun run;
    run.card = currentCard();
    run.beforeDialog = [] {
        sPathHelpOtch = sPathProg + QStringLiteral("Ml_otch.hlp");
        bOtchSzv4 = true;
        // Stored before the dialog, because readRunState later takes the form from this key.
        ProgIni->writeInteger(kSzv, QStringLiteral("iForma"), 42);
    };
    run.readState = readRunState;
    run.body = runPack;
    RunPfrKey(bRunSZV, run);
    return true;
}

}  // namespace melta
