/*
 * Runs the report from the settings dialog to the viewer or the program's own preview. All steps
 * write into one set of report variables and a later write replaces an earlier one, so the order
 * matters: blanks, header, computed figures, typed values, then preparation. A refused dialog, a
 * failed template, a cancelled person loop or a failed preparation ends the run before anything is
 * shown. The own preview works on the same report and may write the computed grid again.
 */
#include "reports/fss/ReportFss4.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/LibZE.h"
#include "core/Ml_Tool.h"
#include "core/PersonFilter.h"
#include "platform/ini/IniFile.h"
#include "platform/report/FrpFile.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "reports/esn/ReportAvEsn.h"
#include "reports/frame/PreviewLoop.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ShowPrepared.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/TForm1.h"
#include "reports/frame/TypedValues.h"
#include "reports/frame/VarOtch.h"
#include "reports/frame/funct.h"
#include "reports/fss/Fss4Figures.h"
#include "reports/pfr/LibraryPersonSource.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

// Q_INIT_RESOURCE declares an external function and so must not be used inside a namespace; this
// wrapper stands outside melta for that reason.
static void initFssResourcesOutsideNamespace() {
    Q_INIT_RESOURCE(fssforms);
}

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");
// The comparison that uses this is strict, so a report of exactly 64000 bytes does not count as
// large.
constexpr qint64 kBigReportBytes = 500 * 128;

QString firstLetter(const QString& s) {
    return s.trimmed().left(1);
}

void setHeader(const VariableSink& sink, int last) {
    const QString year =
        QString::number(ProgIni->readInteger(kMain, QStringLiteral("OtchGod"), 6) - 2);
    sink(QStringLiteral("Year"), year);
    const QString firma = QStringLiteral("Firma");
    sink(QStringLiteral("OGRN"), ProgIni->readString(firma, QStringLiteral("sKodOGRN"), {}));
    // Surname, then two initials, each followed by a full stop.
    sink(QStringLiteral("FIOruk"),
         ProgIni->readString(firma, QStringLiteral("sSurnameRuk"), {}) + QLatin1Char(' ') +
             firstLetter(ProgIni->readString(firma, QStringLiteral("sNameRuk"), {})) +
             QStringLiteral(". ") +
             firstLetter(ProgIni->readString(firma, QStringLiteral("sPatronRuk"), {})) +
             QLatin1Char('.'));
    sink(QStringLiteral("FIObuh"), QString());
    sink(QStringLiteral("RegNomFSS"), QString());  // typed by the user, kept in FSS4.DBF
    // The setting counts days from 30 December 1899, so 38051 is 5 March 2004. Zero stands for no
    // date and gives an empty text.
    const int day = ProgIni->readInteger(kMain, QStringLiteral("iDateSost"), 0);
    sink(QStringLiteral("DateSost"),
         day == 0 ? QString() : DatePropis(QDate(1899, 12, 30).addDays(day)));
    // With last = 12 the three names are those of months 10, 11 and 12.
    for (int k = 1; k <= 3; ++k) {
        sink(QStringLiteral("Mes%1").arg(k), NameMes(last - 3 + k, 1));
    }
    // The expense lines start empty here, before the kept values are applied; done later, this
    // would wipe what the user typed.
    for (int n = 1; n <= 9; ++n) {
        sink(QStringLiteral("Ras3%1").arg(n), QString());
        sink(QStringLiteral("Ras4%1").arg(n), QString());
    }
    for (const char* name : {"Ras310", "Ras410", "Ras44"}) {
        sink(QString::fromLatin1(name), QString());
    }
}

// The persons; false when "Отмена" ended the loop or the stored filter was refused.
bool collect(Fss4Figures& sums) {
    const PersonFilter::Stored persons = PersonFilter::fromSettings(*ProgIni);
    if (persons.refused) {
        ui::error(persons.message);
        return false;
    }
    TDModOtch module;
    module.ApTSpis.open();
    xbase::Table& spis = module.ApTSpis.table();
    spis.setFilter(persons.filter);
    TForm1 progress;
    progress.setWindowTitle(QStringLiteral("Формирование отчета..."));
    // The maximum is at least 1 because a QProgressBar with the range 0 to 0 shows a busy
    // indicator instead of progress.
    progress.ProgressBar1->setRange(0, std::max(1, static_cast<int>(spis.recordCount())));
    progress.show();
    for (module.spisFirst(); !spis.eof(); module.spisNext()) {
        // Lets the window handle clicks during the loop; without it a cancel could not reach
        // bOtchCancel.
        QApplication::processEvents();
        if (bOtchCancel) {
            // The flag outlives this run, so it is cleared here; left set, it would stop the next
            // run at its first person.
            bOtchCancel = false;
            return false;
        }
        progress.ProgressBar1->setValue(progress.ProgressBar1->value() + 1);
        // The bar has already moved on, so skipped persons count as progress too.
        if (!module.lastSelectOk()) {
            continue;
        }
        LibraryPersonSource person(static_cast<std::int32_t>(spis.recNo()));
        sums.addPerson(person);
    }
    spis.setFilter(QString());
    module.ApTSpis.close();
    return true;
}

QString variableText(report::Report& report, const QString& name) {
    return report.variables().value(name).toString();
}

// The kept values of Work\FSS4.DBF, then the aqua values of Work\AV_ALL.dbf.
void applyTypedValues(report::Report& report) {
    ApplyTypedValues(ValueTablePath(ValueTableKind::Fss4), report.tmpl(), report.variables());
    ApplyTypedValues(ValueTablePath(ValueTableKind::AvAll), report.tmpl(), report.variables());
}

// The program's own preview, shown again after each typed value (the expense lines totalled
// by the rule) and once more for the printer. sums, when given, sets the grid cells again
// before the first showing.
void ownPreview(report::Report& report, Fss4Figures* sums, Fss4TotalsRule rule) {
    const VariableSink sink = [&report](const QString& n, const QString& v) {
        report.variables().set(n, v);
    };
    applyTypedValues(report);
    // The grid comes after the typed values, so a computed cell replaces a kept value of the same
    // name. With no sums the kept values stand.
    if (sums != nullptr) {
        sums->setCells(sink);
    }
    PreviewLoopHooks hooks;
    // The totals are made again from the current line texts before each rebuild, so they follow
    // what was just typed. The hook refers to the local sink and to report and must not be kept
    // beyond this function.
    hooks.beforeRebuild = [&report, &sink, rule] {
        const Fss4Totals t = Fss4ExpenseTotals(
            [&report](const QString& n) { return variableText(report, n); }, rule);
        sink(QStringLiteral("Ras310"), t.ras310);
        sink(QStringLiteral("Ras410"), t.ras410);
    };
    RunPreviewLoop(report, QStringLiteral("frRepFSS"), hooks);
}

}  // namespace

bool LoadFss4Template(report::Template& tmpl, QString* error) {
    initFssResourcesOutsideNamespace();
    return tmpl.loadFile(QStringLiteral(":/templates/fss/frRepFSS.xml"), error);
}

void ReportFss4() {
    ui::setApplicationTitle(ReportProgramTitle());
    bOtchFSS = true;
    if (!::YslovFSS()) {
        return;
    }
    // Any value but 1, including a missing setting, which reads as 0, selects this mode; the tax
    // variables and the grid then stay empty.
    const bool onlyEnvd =
        ProgIni->readInteger(QStringLiteral("FSS"), QStringLiteral("iOnlyBmYp"), 0) != 1;
    const int last = ProgIni->readInteger(kMain, QStringLiteral("iLastMes"), 12);
    report::Report report;
    QString error;
    if (!LoadFss4Template(report.tmpl(), &error)) {
        ui::error(error);
        return;
    }
    const VariableSink sink = [&report](const QString& n, const QString& v) {
        report.variables().set(n, v);
    };
    // Has to come before the header and the figures, since it writes blanks over the whole grid
    // and many of the figures.
    Fss4Figures::clearVariables(sink);
    setHeader(sink, last);
    // The default of 2 per mille prints as a tariff of 0.20.
    Fss4Figures sums(last, onlyEnvd,
                     ProgIni->readInteger(QStringLiteral("FSS"), QStringLiteral("iTTravm"), 2));
    // On a cancel or a refused filter the partial sums are dropped and no figure reaches the
    // report.
    if (!collect(sums)) {
        return;
    }
    sums.finish(sink);
    sums.setCells(sink);
    bFrView = ProgIni->readBool(kMain, QStringLiteral("bFrView"), true);
    // Applied after the computed figures, so a kept value replaces a figure of the same name, and
    // before prepare, so that it is in the prepared pages.
    ApplyTypedValues(ValueTablePath(ValueTableKind::Fss4), report.tmpl(), report.variables());
    FirmaRequisites firma;
    firma.attach(report);
    if (!report.prepare(&error)) {
        ui::error(error);
        return;
    }
    const auto large = [](qint64 bytes) { return bytes > kBigReportBytes; };
    // The callback holds report and sums by reference, so it is valid only while this function
    // runs. After a failed viewer it passes no sums, which leaves the grid variables as they are.
    ShowPreparedReport(report, {QStringLiteral("ved.frp"),
                                large,
                                {QStringLiteral("Work\\"), QStringLiteral("FSS4.dbf")},
                                [&report, &sums](bool viewerFailed) {
                                    if (viewerFailed) {
                                        ownPreview(report, nullptr,
                                                   Fss4TotalsRule::AfterViewerFailed);
                                    } else {
                                        ownPreview(report, &sums, Fss4TotalsRule::Own);
                                    }
                                }});
}

void InstallFss4Entries() {
    // The entry's integer argument is ignored; the report takes its choices from the settings.
    SetReportEntry(QStringLiteral("ReportFss4"), [](int) { ReportFss4(); });
}

}  // namespace melta
