/*
 * Registers the compiled-in card forms and loads one by name from the resource path.
 */
#include "reports/cards/CardTemplates.h"

#include "platform/report/Template.h"

// Q_INIT_RESOURCE has to be expanded outside any namespace, hence this global helper; calling it
// again does no harm.
static void initCardResourcesOutsideNamespace() {
    Q_INIT_RESOURCE(cardsforms);
}

namespace melta {

bool LoadCardTemplate(report::Template& tmpl, const QString& name, QString* error) {
    initCardResourcesOutsideNamespace();
    return tmpl.loadFile(QStringLiteral(":/templates/cards/") + name + QStringLiteral(".xml"),
                         error);
}

}  // namespace melta
