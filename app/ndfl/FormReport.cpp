/*
 * Binds a report to two table data sets and loads its template from the compiled-in resources;
 * tasks run under one handler that turns table and amount exceptions into an error box.
 */
#include "app/ndfl/FormReport.h"

#include "core/SpisDModule.h"
#include "platform/text/Money.h"
#include "platform/ui/MessageBox.h"
#include "platform/xbase/XbaseError.h"

// Stands outside the namespace because Q_INIT_RESOURCE refers to a function that has to resolve
// globally.
static void initNdflFormResources() {
    Q_INIT_RESOURCE(ndflforms);
}

namespace melta {

FormReport::FormReport(TSpisDModule& module)
    : report_(&variables_), spis_(module.ApTableSpis.table()), firma_(module.ApTFirma.table()) {
    report_.addDataSet(QStringLiteral("frDBDataSetSpis"), &spis_);
    report_.addDataSet(QStringLiteral("frDBDataSetFirma"), &firma_);
    module.ApTFirma.table().first();
}

bool FormReport::load(const QString& templateName, QString* error) {
    initNdflFormResources();
    return report_.tmpl().loadResource(templateName, error);
}

void RunFormTask(const std::function<void()>& task) {
    try {
        task();
    } catch (const xbase::XbaseError& e) {
        ui::error(e.message());
    } catch (const AmountRangeError& e) {
        ui::error(e.message());
    }
}

}  // namespace melta
