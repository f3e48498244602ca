// The PFR builders give every name the tax-service writers of their forms read.
#include "core/CommVar.h"
#include "demo/DemoFolder.h"
#include "platform/report/Report.h"
#include "platform/report/Template.h"
#include "platform/report/Variables.h"
#include "reports/frame/TDModOtch.h"
#include "reports/frame/VarOtch.h"
#include "reports/pfr/ReportAvPf.h"
#include "reports/taxfiles/TaxFormNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace melta;

// Each variable a writer reads is set by the builder or drawn as a named object of the
// template; each object it reads is drawn.
TEST(PfFormNames, BuildersGiveEveryNameTheirWritersRead) {
    const std::pair<PfForm, TaxForm> cases[] = {{PfForm::AvPf, TaxForm::AvPf},
                                                {PfForm::DeclPf, TaxForm::DeclPf}};
    for (const auto& [pfForm, taxForm] : cases) {
        QTemporaryDir dir;
        demo::buildDemoFolder(dir.path());
        StartReportProgram(dir.path());
        ResetFrameValues();
        PfAvForm form(pfForm);
        report::Variables vars;
        report::Report report(&vars);
        {
            TDModOtch module;
            form.beforeLoop(module);
        }
        form.afterLoop();
        QString error;
        ASSERT_TRUE(form.loadTemplate(report.tmpl(), &error)) << error.toStdString();
        form.writeVariables(report);
        const TaxFormNames names = NamesOfTaxForm(taxForm);
        const std::string what = form.templateName().toStdString();
        for (const QString& v : names.variables) {
            EXPECT_TRUE(vars.isSet(v) || report.tmpl().findObject(v))
                << what << " variable " << v.toStdString();
        }
        for (const QString& o : names.objects) {
            EXPECT_TRUE(report.tmpl().findObject(o)) << what << " object " << o.toStdString();
        }
        ASSERT_TRUE(report.prepare(&error)) << what << ": " << error.toStdString();
    }
}
