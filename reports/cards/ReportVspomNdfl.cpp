/*
 * Builds two statements, NDFL and tax debt, on one shared path. Each entry function keeps its own
 * figures object and describes its statement as a StatementParts: the template, the data set name
 * and the callbacks that reset, fill and total those figures. runEntry asks for the conditions and
 * sets the period text, then showStatement walks the filtered persons through the callbacks while
 * the preview runs.
 */
#include "reports/cards/ReportVspomNdfl.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/Ml_Tool.h"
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
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"

#include <stdexcept>

namespace melta {
namespace {

const QString kMain = QStringLiteral("Main");

// The person's NDFL record of the period, the range clipped to the person's months.
TRecOneMesNDFL personRecord(const xbase::Table& spis) {
    // The period is read from the settings for each person, and only the hire and leave dates come
    // from the row.
    const MonthRange range =
        PersonMonthRange(ProgIni->readInteger(kMain, QStringLiteral("iStartMes"), 1),
                         ProgIni->readInteger(kMain, QStringLiteral("iLastMes"), 12),
                         MesDataIn(spis.asDate(u"DATA_IN")), MesDataOut(spis.asDate(u"DATA_OUT")));
    // RecManNDFL receives months but no person, so the module must already stand on the card that
    // spis shows.
    TRecOneMesNDFL r{};
    ::RecManNDFL(range.first, range.last, r);
    return r;
}

// One statement: the rows of its data set go to `row`, the totals to `totals`.
struct StatementParts {
    QString templateName;
    QString dataSetName;
    // Runs at the start of each walk, before any row, so that totals do not pile up when the rows
    // are walked again.
    std::function<void()> start;
    // Called with the person's own variables already set; it adds the amounts of the row.
    std::function<void(const StatementSink&, const xbase::Table&)> row;
    // Runs in place of row and totals when the filter finds nobody. It and the two other callbacks
    // that take a sink must be set, since showStatement calls them without a test and an empty
    // std::function throws.
    std::function<void(const StatementSink&)> empty;
    std::function<void(const StatementSink&)> totals;
};

void showStatement(const StatementParts& parts) {
    TDModOtch module;
    module.ApTSpis.open();
    const std::optional<QList<int>> persons = FilteredPersons(module);
    // The refusal has been shown by FilteredPersons, so this is a quiet end and not a failure.
    if (!persons) {
        return;
    }
    report::Report report;
    QString error;
    if (!LoadCardTemplate(report.tmpl(), parts.templateName, &error)) {
        // RunCardsEntry catches this and shows its general message; the text of the error itself
        // does not reach the user.
        throw std::runtime_error(error.toStdString());
    }
    report::Variables& vars = report.variables();
    const StatementSink sink = [&vars](const QString& n, const QString& v) { vars.set(n, v); };
    PersonRowsDataSet rows(module, *persons);
    rows.onStart = parts.start;
    rows.onEmpty = [&] { parts.empty(sink); };
    rows.onRow = [&](int, int) {
        const xbase::Table& spis = module.ApTSpis.table();
        SetStatementPerson(sink, StatementPersonOf(spis));
        parts.row(sink, spis);
    };
    rows.onEnd = [&] { parts.totals(sink); };
    report.addDataSet(parts.dataSetName, &rows);
    RunPreviewLoop(report, parts.templateName);
}

bool runEntry(const StatementParts& parts) {
    return RunCardsEntry(
        [] { return AskReportConditions(true, false, false, false, false); },
        [&parts] {
            // Read only after the conditions were confirmed, so values stored by the dialog are
            // the ones used.
            const int first = ProgIni->readInteger(kMain, QStringLiteral("iStartMes"), 1);
            iLastMesOtch = ProgIni->readInteger(kMain, QStringLiteral("iLastMes"), 12);
            report::Variables::global().set(QStringLiteral("period"),
                                            StatementPeriodText(first, iLastMesOtch));
            showStatement(parts);
        });
}

}  // namespace

bool ReportVspomNdfl() {
    // The callbacks hold this object by reference. That works because runEntry returns only after
    // the preview has ended.
    NdflStatementFigures figures;
    return runEntry({QStringLiteral("VspomNDFL"), QStringLiteral("frDBDataSet2"),
                     [&figures] { figures = NdflStatementFigures(); },
                     [&figures](const StatementSink& sink, const xbase::Table& spis) {
                         figures.addRow(sink, personRecord(spis));
                     },
                     [](const StatementSink& sink) { NdflStatementFigures::emptyRow(sink); },
                     [&figures](const StatementSink& sink) { figures.totals(sink); }});
}

bool ReportVspomNalogi() {
    DebtStatementFigures figures;
    return runEntry({QStringLiteral("VspomNalogi"), QStringLiteral("frDBDataSet3"),
                     [&figures] { figures = DebtStatementFigures(); },
                     [&figures](const StatementSink& sink, const xbase::Table& spis) {
                         // Uses the same clipped months as the NDFL statement. NalYdPredGod also
                         // names no person and so depends on the current card, as does the
                         // VZISK_GNI flag.
                         const TRecOneMesNDFL r = personRecord(spis);
                         figures.addRow(sink,
                                        DebtRow(r, ::NalYdPredGod(1), spis.asBool(u"VZISK_GNI")));
                     },
                     [](const StatementSink& sink) { DebtStatementFigures::emptyRow(sink); },
                     [&figures](const StatementSink& sink) { figures.totals(sink); }});
}

}  // namespace melta
