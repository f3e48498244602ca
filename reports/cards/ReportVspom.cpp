/*
 * Builds the per-person ESN statement, in filter order or by descending budget base. After the
 * conditions are confirmed, runVspom reads them from ProgIni, collects the record numbers, sorts
 * them if asked and hands them to showStatement. There the callbacks of PersonRowsDataSet compute
 * a row as the report walks the persons, and VspomFigures gathers the totals. VspomRun carries the
 * period, the marker and these figures between the steps.
 */
#include "reports/cards/ReportVspom.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/MesESN.h"
#include "platform/ini/IniFile.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/Table.h"
#include "reports/cards/CardTemplates.h"
#include "reports/cards/StatementRun.h"
#include "reports/frame/AskReportConditions.h"
#include "reports/frame/PreviewLoop.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ShowPrepared.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/TForm1.h"
#include "reports/frame/TypedValues.h"
#include "reports/frame/VarOtch.h"

#include <QApplication>
#include <QProgressBar>

#include <stdexcept>

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");

int readInt(const char* key, int fallback) {
    return ProgIni->readInteger(kMain, QString::fromLatin1(key), fallback);
}

// The sorted list; nullopt when "Отмена" ended its building.
std::optional<QList<TVspomItem>> sortedList(TDModOtch& module, const QList<int>& recNos, int f,
                                            int l) {
    TForm1 progress;
    // The upper bound stays at least 1, because a QProgressBar with the range 0 to 0 shows a busy
    // indicator instead of progress.
    progress.ProgressBar1->setRange(0, std::max(1, static_cast<int>(recNos.size())));
    progress.show();
    QList<TVspomItem> list;
    for (int recNo : recNos) {
        // Pending events are handled before the flag is tested, so a click in the progress window
        // can take effect inside this loop.
        QApplication::processEvents();
        if (bOtchCancel) {
            // The flag is global; left set, it would end the next sorted run at its first person.
            bOtchCancel = false;
            return std::nullopt;
        }
        progress.ProgressBar1->setValue(progress.ProgressBar1->value() + 1);
        // The library call below names no person, so the module has to stand on the right card
        // first.
        module.spisGoTo(recNo);
        TRecOneMesESN r{};
        ::OneMenAllMesESN(l, f, r);
        list.append({recNo, r[EsnRec::PeriodBudgetBase]});
    }
    SortVspomList(list);
    return list;
}

// Joins three library records: the period itself, January to l, and January to the month before f.
// For f = 4 and l = 6 these cover months 4 to 6, 1 to 6 and 1 to 3, and VspomRowRecord takes some
// fields as the difference of the last two.
TRecOneMesESN rowRecord(int f, int l) {
    TRecOneMesESN r{};
    ::RecESN_andVmen(l, f, r);
    TRecOneMesESN toLast{};
    ::OneMenAllMesESN(l, 1, toLast);
    TRecOneMesESN beforeFirst{};
    ::OneMenAllMesESN(f - 1, 1, beforeFirst);
    return VspomRowRecord(r, toLast, beforeFirst);
}

// The state of one run. runVspom fills it before showStatement, whose callbacks keep a reference
// to it, so it must outlive the preview. The marker has meaning only when sorted is true.
struct VspomRun {
    explicit VspomRun(TDModOtch& m) : module(m) {}
    TDModOtch& module;
    int f = 1;
    int l = 12;
    bool sorted = false;
    VspomMarker marker;
    VspomFigures figures;
};

void showStatement(VspomRun& run, const QList<int>& recNos) {
    report::Report report;
    // The sorted choice picks the template here and the data set name at addDataSet below; the two
    // must stay paired.
    const QString name = run.sorted ? QStringLiteral("vspomesn") : QStringLiteral("Vspom");
    QString error;
    if (!LoadCardTemplate(report.tmpl(), name, &error)) {
        throw std::runtime_error(error.toStdString());
    }
    report::Variables& vars = report.variables();
    const VspomSink sink = [&vars](const QString& n, const QString& v) { vars.set(n, v); };
    PersonRowsDataSet rows(run.module, recNos);
    rows.onStart = [&run, &sink] {
        // A new walk over the rows starts from zero, otherwise its totals would include those of
        // the walk before.
        run.figures = VspomFigures();
        // With no persons the totals never run and emptyRowSet leaves this variable alone, so the
        // zero set here is what stays.
        sink(QStringLiteral("KolichPeople"), QStringLiteral("0"));
    };
    rows.onEmpty = [&sink] { VspomFigures::emptyRowSet(sink); };
    rows.onRow = [&run, &sink](int recNo, int rank) {
        const VspomPerson p = VspomPersonOf(run.module.ApTSpis.table());
        QString proc;
        // An excluded person adds nothing to the totals but still takes a rank and is counted in
        // KolichPeople.
        if (p.noEsn) {
            VspomFigures::excludedRow(sink, p);
        } else {
            // OneMenChisl must run before VspomShare, which reads the monthly headcount fields of
            // r.
            TRecOneMesESN r = rowRecord(run.f, run.l);
            ::OneMenChisl(run.f, r, recNo);
            run.figures.addRow(sink, p, r, VspomShare(r, run.f, run.l));
            // The rank counts from 1, so the marker stands on the last of the first count persons;
            // a count of 0 marks no row.
            if (run.sorted && rank == run.marker.count) {
                proc = run.marker.label;
            }
        }
        // Set on unmarked rows too, because a report variable keeps its value until it is
        // overwritten and the label would repeat below its row.
        sink(QStringLiteral("Proc"), proc);
        sink(QStringLiteral("ProcLines"),
             QString(proc).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    };
    const int persons = static_cast<int>(recNos.size());
    rows.onEnd = [&run, &sink, persons] { run.figures.totals(sink, persons); };
    report.addDataSet(
        run.sorted ? QStringLiteral("frUserDataset1") : QStringLiteral("frDBDataSet1"), &rows);
    if (!report.prepare(&error)) {
        throw std::runtime_error(error.toStdString());
    }
    const auto large = [&report](qint64) { return report.pageCount() > kVspomViewerAbovePages; };
    ShowPreparedReport(report, {QStringLiteral("vspom.frp"), large, {}, [&report, &name](bool) {
                                    RunPreviewLoop(report, name);
                                }});
}

void runVspom() {
    TDModOtch module;
    VspomRun run(module);
    run.f = readInt("iStartMes", 1);
    run.l = readInt("iLastMes", 12);
    iLastMesOtch = run.l;
    report::Variables::global().set(QStringLiteral("period"), StatementPeriodText(run.f, run.l));
    const QString filter = ProgIni->readString(kMain, QStringLiteral("sFilSpis"), {});
    // Drops the first 8 characters and the last one of the filter: of 12 characters, the ninth to
    // the eleventh stay. A filter of 9 characters or fewer gives an empty text.
    report::Variables::global().set(QStringLiteral("otdel"), readInt("iFilSpis", 0) == 1
                                                                 ? filter.mid(8, filter.size() - 9)
                                                                 : QString());
    run.module.ApTSpis.open();
    const std::optional<QList<int>> persons = FilteredPersons(run.module);
    if (!persons) {
        return;
    }
    QList<int> recNos = *persons;
    run.sorted = readInt("iSortSpis", 0) == 1;
    if (run.sorted) {
        const std::optional<QList<TVspomItem>> list = sortedList(run.module, recNos, run.f, run.l);
        if (!list) {
            return;
        }
        // An empty sorted list ends in the error message, while the unsorted statement goes on and
        // shows its empty row.
        if (list->isEmpty()) {
            throw std::runtime_error("no person in the sorted statement");
        }
        recNos.clear();
        for (const TVspomItem& item : *list) {
            recNos << item.RecNo;
        }
        // The count is taken from the whole list, persons with NO_ESN included.
        run.marker = VspomExclusion(static_cast<int>(list->size()));
    }
    const int sort = readInt("iSortSpis", 0);
    if (sort != 0 && sort != 1) {
        return;
    }
    showStatement(run, recNos);
}

}  // namespace

bool ReportVspom() {
    return RunCardsEntry(
        [] {
            ClearTypedValues();
            return AskReportConditions(true, false, false, true, false);
        },
        runVspom);
}

}  // namespace melta
