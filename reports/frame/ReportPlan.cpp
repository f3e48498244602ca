/*
 * Runs one report from its conditions to the electronic file, calling the form's virtual methods
 * at fixed points. The person loop first lets the form gather its figures; only a completed loop
 * leads to buildAndShow, which turns them into variables and shows the preview. The steps
 * communicate through global flags (bYslovOk, bOtchCancel and the form flags) and through
 * PlanResult, which records how far the run came. Exceptions derived from std::exception are
 * turned into one message in RunReportPlan, so that the detaching and the clearing of flags after
 * it still happen.
 */
#include "reports/frame/ReportPlan.h"

#include "calclib/Ml04_Dll.h"
#include "core/CommVar.h"
#include "core/PersonFilter.h"
#include "platform/report/Report.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/MessageBox.h"
#include "reports/frame/AskReportConditions.h"
#include "reports/frame/PreviewLoop.h"
#include "reports/frame/ReportEntries.h"
#include "reports/frame/ReportRun.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/TForm1.h"
#include "reports/frame/TFormSelectProg.h"
#include "reports/frame/TypedValues.h"
#include "reports/frame/VarOtch.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>

#include <exception>
#include <memory>

namespace melta {
namespace {

const QString kBuildError = QStringLiteral("Ошибка при построении отчета.");

// The ESN declaration raises bOtchESN as well as its own flag, so code testing bOtchESN alone also
// sees it. The same call with false must therefore lower both.
void setFormFlags(EditableForm form, bool value) {
    switch (form) {
        case EditableForm::AvEsn:
            bOtchESN = value;
            break;
        case EditableForm::AvPf:
            bOtchAvPF = value;
            break;
        case EditableForm::DeclEsn:
            bOtchESN = value;
            bOtchDeclESN = value;
            break;
        case EditableForm::DeclPf:
            bOtchDeclPF = value;
            break;
        case EditableForm::None:
            break;
    }
}

// Carries the template's error text to the catch in RunReportPlan, where it goes to the log.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The outer trim removes blanks left by missing outer parts: "A", "B" and an empty patronymic give
// "A B". An empty middle part leaves two blanks between the others.
QString personName(const xbase::Table& t) {
    return (t.asString(QStringLiteral("SURNAME")).trimmed() + QLatin1Char(' ') +
            t.asString(QStringLiteral("NAME")).trimmed() + QLatin1Char(' ') +
            t.asString(QStringLiteral("PATRON")).trimmed())
        .trimmed();
}

// Step 5 over the persons of filter; false when "Отмена" ended it.
bool personLoop(ReportForm& form, const QString& filter, PlanResult& result) {
    CurFilSpis = filter;
    TDModOtch module;
    module.ApTSpis.open();
    xbase::Table& spis = module.ApTSpis.table();
    spis.setFilter(CurFilSpis);
    form.beforeLoop(module);

    TForm1 host;
    // The bar's maximum counts all rows, but the loop walks the filtered ones: with 10 rows and 4
    // matching persons it ends at 4 of 10.
    result.progressMaximum = static_cast<int>(spis.recordCount());
    // At least 1, because a range of 0 to 0 turns a QProgressBar into a busy indicator.
    host.ProgressBar1->setRange(0, std::max(1, result.progressMaximum));
    host.show();
    for (module.spisFirst(); !spis.eof(); module.spisNext()) {
        // Pending events must run before the test below, or a click on the cancel button could not
        // set bOtchCancel during the loop.
        QApplication::processEvents();
        if (bOtchCancel) {
            // Cleared here, or the next run would stop at its first person.
            bOtchCancel = false;
            return false;
        }
        host.ProgressBar1->setValue(host.ProgressBar1->value() + 1);
        // Tells whether the library could select the person reached by the last spisFirst or
        // spisNext. A skipped person has already moved the bar, and is missing from visited.
        if (!module.lastSelectOk()) {
            result.skipped << personName(spis);
            continue;
        }
        result.visited << static_cast<int>(spis.recNo());
        form.person(module);
    }
    spis.setFilter(QString());
    module.ApTSpis.close();
    host.hide();
    form.afterLoop();
    return true;
}

// Called after writeVariables and before the first preparation, so that typed values are laid over
// the calculated ones.
void applyTypedValues(ReportForm& form, report::Report& report) {
    if (form.editableForm() == EditableForm::None) {
        return;
    }
    ApplyTypedValues(KeptTablePath(), report.tmpl(), report.variables());
    ApplyTypedValues(ValueTablePath(ValueTableKind::AvAll), report.tmpl(), report.variables());
}

// Step 7: prepared and shown until the user leaves the preview without an edit.
void previewLoop(ReportForm& form, report::Report& report, PlanResult& result) {
    PreviewLoopHooks hooks;
    hooks.declEsn = form.editableForm() == EditableForm::DeclEsn;
    hooks.afterPrepare = [&form, &report] { form.afterPrepare(report); };
    // PlanResult derives from PreviewLoopCounts, so the loop counts straight into the result, and
    // the counts survive an exception.
    RunPreviewLoop(report, form.templateName(), hooks, &result);
}

// Clears the run's report and requisites however the steps end.
struct RunScope {
    RunScope(report::Report* report, xbase::Table* firma) { SetRun(report, firma); }
    ~RunScope() { SetRun(nullptr, nullptr); }
};

// Steps 6 to 8.
void buildAndShow(ReportForm& form, PlanResult& result) {
    report::Report report;
    QString error;
    if (!form.loadTemplate(report.tmpl(), &error)) {
        throw BuildError(error.toStdString());
    }
    TDModOtch module;  // FIRMA.DBF for the requisites and the file name
    module.ApTFirma.open();
    xbase::Table& firma = module.ApTFirma.table();
    // Declared after the report and the data module, so it is destroyed first and the shared
    // pointers are cleared while both objects still exist.
    RunScope run(&report, &firma);
    form.writeVariables(report);
    applyTypedValues(form, report);
    previewLoop(form, report, result);
    if (form.editableForm() != EditableForm::None) {
        firma.first();
        // An empty FIRMA table gives an empty INN, and the dialog is still offered.
        OfferElectronicFiles(firma.eof() ? QString()
                                         : firma.asString(QStringLiteral("INN")).trimmed());
    }
}

}  // namespace

PlanResult RunReportPlan(ReportForm& form, const PlanOptions& options) {
    PlanResult result;
    BeginReportEntry();
    setFormFlags(form.editableForm(), true);
    // With conditionsConfirmed the attaching is not evaluated at all, and libraryOpened simply
    // becomes true.
    result.libraryOpened = options.conditionsConfirmed || ::MeltaDataModCreat();
    if (result.libraryOpened) {
        try {
            if (form.clearsTypedValues()) {
                ClearTypedValues();
            }
            if (!options.conditionsConfirmed) {
                const ConditionGroups g = form.conditions();
                bYslovOk = AskReportConditions(g.period, g.fileNumber, g.formVariant, g.sort,
                                               g.regression);
            }
            result.conditionsAccepted = bYslovOk;
            // The filter is read after the dialog has been accepted. After a refusal a default
            // value stands in, and no person is visited.
            const PersonFilter::Stored persons =
                bYslovOk ? PersonFilter::fromSettings(*ProgIni) : PersonFilter::Stored{};
            if (persons.refused) {
                result.filterRefused = true;
                ui::error(persons.message);
            } else if (bYslovOk) {
                // Taken after the conditions are settled; a missing setting counts as month 12.
                iLastMesOtch =
                    ProgIni->readInteger(QStringLiteral("Main"), QStringLiteral("iLastMes"), 12);
                if (form.needsEsnTables()) {
                    ::OpenBaseForESN();
                }
                const bool completed = personLoop(form, persons.filter, result);
                if (form.needsEsnTables()) {
                    ::CloseBaseForESN();
                }
                result.cancelled = !completed;
                // Comes before the preview, so the user knows who is missing when the form
                // appears. A cancelled run gives neither this list nor a form.
                if (completed && !result.skipped.isEmpty()) {
                    ui::warning(QStringLiteral("Библиотека расчетов не смогла выбрать карточки "
                                               "этих лиц, они в отчет не вошли:\r\n") +
                                result.skipped.join(QStringLiteral("\r\n")));
                }
                if (completed) {
                    buildAndShow(form, result);
                }
            }
        } catch (const std::exception& e) {
            // The detail goes to the log, while the user sees the general message.
            qWarning("%s", e.what());
            result.failed = true;
            ui::error(kBuildError);
        }
    }
    // Undoes the attaching even when it failed. With conditionsConfirmed the modules belong to the
    // calling entry, which frees them itself.
    if (!options.conditionsConfirmed) {
        ::MeltaDataModDestroy();
    }
    setFormFlags(form.editableForm(), false);
    return result;
}

}  // namespace melta
