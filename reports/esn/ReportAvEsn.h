#pragma once
// ReportAvEsn: the quarterly calculation of ESN advance payments (form 1151050, template
// "frAV_ESN") and, with declaration set, the ESN declaration (form 1151046, "frDecl_ESN").
// The form follows the report plan (ReportPlan.h): per person it asks the library for the
// period record and the records up to each month of the last quarter, hands them to
// AvEsnFigures and collects the disabled persons; then it writes the header, the figures
// and the values the electronic-file writers read (names of taxfiles' TaxFormNames).
// The form values of lines 0810 and 0900..0940 and the digit cells of section 1 are
// recomputed at the start of each preparation, after the typed values.

#include "reports/esn/AvEsnFigures.h"
#include "reports/esn/ListInval.h"
#include "reports/frame/ReportForm.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace melta::report {
class DataSet;
}

namespace melta {

void ClearRecInval(TRecInval& R);
// Registers the templates of the ESN forms (frAV_ESN, frDecl_ESN, AV_ESN) as resources.
void InitEsnFormResources();

// The requisites the templates print themselves, as the data set "ApTable1" over FIRMA.DBF
// of the folder Tabl; without the table, a data set whose fields are all empty.
class FirmaRequisites {
public:
    FirmaRequisites();
    ~FirmaRequisites();
    void attach(report::Report& report);

private:
    std::unique_ptr<TDModOtch> module_;
    std::unique_ptr<report::DataSet> set_;
};

class AvEsnForm : public ReportForm {
public:
    explicit AvEsnForm(bool declaration);
    ~AvEsnForm() override;

    ConditionGroups conditions() const override;
    EditableForm editableForm() const override;
    bool needsEsnTables() const override { return true; }
    QString templateName() const override;
    bool loadTemplate(report::Template& tmpl, QString* error) override;
    void beforeLoop(TDModOtch& module) override;
    void person(TDModOtch& module) override;
    void afterLoop() override;
    void writeVariables(report::Report& report) override;

    const AvEsnFigures& figures() const { return *figures_; }

private:
    void writeHeader(report::Variables& v);
    void writeOther(report::Variables& v);

    bool declaration_;
    int lastMonth_ = 12;
    std::unique_ptr<AvEsnFigures> figures_;
    std::unique_ptr<InvalDataSet> frUserDsetInval;
    FirmaRequisites firma_;
};

// The form values of a preparation: b37 (0810) from the typed 0820..0840, b41..b45
// (0900..0940) and the digit cells fb, fs, fm, tm of section 1, from the variables and the
// texts of the template's memo objects.
void SetEsnFormValues(report::Report& report, bool declaration);
// The fifteen cells of one amount, right-aligned ("fb1" + "01" .. "15").
void SetDigitCells(report::Variables& v, const QString& prefix, const QString& text);

// The entries of the keys "AVESN" and "DECLESN": true when the conditions were confirmed.
// ReportDeclEsn runs after RunDeclEsn has asked the conditions and does not ask them again.
bool ReportAvEsn();
bool ReportDeclEsn();

}  // namespace melta
