/*
 * Builds the simple ESN advance-payment report in the steps that RunReportPlan takes with the
 * form. beforeLoop reads the last month and creates the figures, person adds one set of records
 * for a card, afterLoop completes the totals and writeVariables hands them to the template. The
 * steps share figures_, so beforeLoop has to come first; the global EsnBrackets is emptied there
 * and filled alongside.
 */
#include "reports/esn/ReportAvEsnN.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "reports/esn/ReportAvEsn.h"
#include "reports/frame/PersonRow.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ReportPlan.h"
#include "reports/frame/TDModOtch.h"

namespace melta {

AvEsnNForm::AvEsnNForm() = default;
AvEsnNForm::~AvEsnNForm() = default;

ConditionGroups AvEsnNForm::conditions() const {
    ConditionGroups g;
    g.period = true;
    return g;
}

bool AvEsnNForm::loadTemplate(report::Template& tmpl, QString* error) {
    InitEsnFormResources();
    return tmpl.loadResource(templateName(), error);
}

void AvEsnNForm::beforeLoop(TDModOtch&) {
    // The lower limit of 3 keeps lastMonth_ - 2 a valid month: 3 gives the months 1 to 3, 12 gives
    // 10 to 12.
    lastMonth_ =
        std::max(ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("iLastMes"), 12), 3);
    figures_ = std::make_unique<AvEsnNFigures>(lastMonth_);
    EsnBrackets.clear();
}

void AvEsnNForm::person(TDModOtch& module) {
    xbase::Table& spis = module.ApTSpis.table();
    // Leaving here keeps the card out of both the figures and EsnBrackets.
    if (spis.asBool(QStringLiteral("NO_ESN"))) {
        return;
    }
    const int recNo = static_cast<int>(spis.recNo());
    const int first = std::max(MesDataIn(spis), 1);
    const int out = MesDataOut(spis);
    const int last = std::min(out, lastMonth_);
    AvEsnNPerson p;
    ::InitRecOneMesESN(p.period);
    ::OneMenAllMesESN(last, first, p.period);
    ::OneMenChisl(first, p.period, recNo);
    // Each record runs from first up to its own month, so it is cumulative. With lastMonth_ 9 and
    // out 8, the months 7 and 8 are filled and months[2] stays as constructed.
    for (int m = 0; m < 3; ++m) {
        const int month = lastMonth_ - 2 + m;
        if (month <= out) {
            TRecOneMesESN R;
            ::InitRecOneMesESN(R);
            ::OneMenAllMesESN(month, first, R);
            ::OneMenChisl(first, R, recNo);
            p.months[m] = R;
        }
    }
    figures_->addPerson(p);
    AddEsnBrackets(EsnBrackets, p.period, lastMonth_);
}

void AvEsnNForm::afterLoop() {
    if (figures_) {
        figures_->finish();
    }
}

void AvEsnNForm::writeVariables(report::Report& report) {
    figures_->writeVariables(report.variables(), sOtchGod);
    firma_.attach(report);
}

bool ReportAvEsnN() {
    AvEsnNForm form;
    return RunReportPlan(form).conditionsAccepted;
}

void InstallEsnFormEntries() {
    SetReportEntry(QStringLiteral("ReportAvEsn"), [](int) { ReportAvEsn(); });
    SetReportEntry(QStringLiteral("ReportDeclEsn"), [](int) { ReportDeclEsn(); });
    SetReportEntry(QStringLiteral("ReportAvEsnN"), [](int) { ReportAvEsnN(); });
}

}  // namespace melta
