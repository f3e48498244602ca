#pragma once
// The PFR forms of the report program: the advance-payment calculation ("AVPF", ReportAvPf,
// template frAV_PF), its older simple form ("AVPFN", ReportAvPfN, template AV_PF) and the PFR
// declaration ("DECLPF", ReportDeclPf, template frDecl_PF, after RunDeclPf has asked the
// conditions). Each entry runs the report plan (ReportPlan.h) over PfAvForm; the figures are
// those of PfAvFigures, the header and document variables come from the settings and FIRMA.DBF.
// The entries return bYslovOk. The simple form, like the simple ESN form, prepares nothing a
// tax-service writer reads: it offers no electronic file and keeps no typed cells.
//
// The head's and the chief accountant's sheets of frAV_PF are shown after bPageRuk and bPageBuh
// (set by the header); the page count goes into the memos Memo1372/1373/1376 (frAV_PF) or the
// variables Page1..Page3 (frDecl_PF) before preparation, each template page being one sheet.

#include "reports/esn/ReportAvEsn.h"
#include "reports/frame/ReportForm.h"
#include "reports/pfr/PfAvFigures.h"

#include <memory>

namespace melta {

enum class PfForm { AvPf, AvPfN, DeclPf };

class PfAvForm : public ReportForm {
public:
    explicit PfAvForm(PfForm form);

    ConditionGroups conditions() const override;
    EditableForm editableForm() const override;
    bool needsEsnTables() const override { return true; }
    QString templateName() const override;
    bool loadTemplate(report::Template& tmpl, QString* error) override;

    void beforeLoop(TDModOtch& module) override;
    void person(TDModOtch& module) override;
    void afterLoop() override;
    void writeVariables(report::Report& report) override;
    // The page count of the prepared report into "Memo1372", "Memo1373", "Memo1376" of its
    // first page; the declaration keeps it in "Page1".."Page3" for the rebuilds.
    void afterPrepare(report::Report& report) override;

    // The variables without a report (tests, and writeVariables itself).
    void writeAll(const VariableSink& sink);
    const PfAvFigures* sums() const { return sums_.get(); }

private:
    PfVariant variant() const;

    PfForm form_;
    std::unique_ptr<PfAvFigures> sums_;
    FirmaRequisites firma_;      // the organisation's INN, KPP and name on the title page
    bool pageCountSet_ = false;  // the declaration counts its pages after the first preparation
};

// Header variables of the advance-payment form (declaration: true for its own ones);
// inn, surname, name2, patron and telefon are FIRMA.DBF's.
struct PfFirmaFields {
    QString inn, surname, name2, patron, telefon;
};
void WritePfHeader(const VariableSink& sink, const PfFirmaFields& firma, bool declaration);
// "god", "mesc" and the document variables.
void WritePfDocument(const VariableSink& sink, int lastMonth, bool declaration);

// The tens and units of a page count: "0", "7" for 7; "1", "2" for 12.
struct PageDigits {
    QString tens, units;
};
PageDigits PageCountDigits(int pages);

bool ReportAvPf();
bool ReportAvPfN();
bool ReportDeclPf();

}  // namespace melta
