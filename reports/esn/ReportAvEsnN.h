#pragma once
// ReportAvEsnN: the simple form of the ESN advance-payment calculation (key "AVESNN",
// template "AV_ESN"), amounts with two decimals. It prepares no form that a tax-service
// writer reads, so it offers no electronic file and keeps no typed cells.

#include "reports/esn/AvEsnNFigures.h"
#include "reports/esn/ReportAvEsn.h"
#include "reports/frame/ReportForm.h"

#include <memory>

namespace melta {

class AvEsnNForm : public ReportForm {
public:
    AvEsnNForm();
    ~AvEsnNForm() override;

    ConditionGroups conditions() const override;
    bool needsEsnTables() const override { return true; }
    QString templateName() const override { return QStringLiteral("AV_ESN"); }
    bool loadTemplate(report::Template& tmpl, QString* error) override;
    void beforeLoop(TDModOtch& module) override;
    void person(TDModOtch& module) override;
    void afterLoop() override;
    void writeVariables(report::Report& report) override;

    const AvEsnNFigures& figures() const { return *figures_; }

private:
    int lastMonth_ = 12;
    std::unique_ptr<AvEsnNFigures> figures_;
    FirmaRequisites firma_;
};

// The entry of the key "AVESNN": true when the conditions were confirmed.
bool ReportAvEsnN();

// Installs ReportAvEsn, ReportDeclEsn and ReportAvEsnN as the entries of their keys.
void InstallEsnFormEntries();

}  // namespace melta
