#pragma once
// What a person-by-person form gives the report plan (ReportPlan.h): the groups of its
// condition dialog, whether it is one of the editable forms with an electronic file, its
// template, its figures per person and the report variables made of them. The plan owns the
// order of the steps; a form owns its figures.

#include <QString>

namespace melta::report {
class Report;
class Template;
}  // namespace melta::report

namespace melta {

class TDModOtch;

// A declaration covers the reporting year, whatever period the last advance-payment report
// stored in [Main] iLastMes.
inline constexpr int kDeclarationLastMonth = 12;

struct ConditionGroups {
    bool period = true;
    bool fileNumber = false;
    bool formVariant = false;
    bool sort = false;
    bool regression = false;
};

// The editable forms, whose yellow cells are kept and whose figures go into a file.
enum class EditableForm { None, AvEsn, AvPf, DeclEsn, DeclPf };

class ReportForm {
public:
    virtual ~ReportForm() = default;

    virtual ConditionGroups conditions() const = 0;
    virtual EditableForm editableForm() const { return EditableForm::None; }
    // The aqua values of the last run are dropped at the start (editable forms and VSPOM).
    virtual bool clearsTypedValues() const { return editableForm() != EditableForm::None; }
    // The forms that need the library's ESN tables open during the loop.
    virtual bool needsEsnTables() const { return false; }
    // The template's name ("frAV_ESN"), which also chooses the optional printed pages.
    virtual QString templateName() const = 0;
    // Loads the template; false with a message in *error.
    virtual bool loadTemplate(report::Template& tmpl, QString* error) = 0;

    // The loop: once before the first person, once per person the library stands on (SPIS
    // positioned on the card), once after the last.
    virtual void beforeLoop(TDModOtch&) {}
    virtual void person(TDModOtch& module) = 0;
    virtual void afterLoop() {}

    // Report variables and memo texts of the sums; zero sums as empty texts.
    virtual void writeVariables(report::Report& report) = 0;
    // After each preparation, before the preview: changes of the prepared pages (page counts).
    virtual void afterPrepare(report::Report&) {}
};

}  // namespace melta
