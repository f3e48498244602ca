/*
 * Builds the person and department lookups over the module's tables and registers them for the
 * condition dialogs.
 */
#include "core/forms/SpisConditionSources.h"

#include "core/SpisDModule.h"

namespace melta {

SpisConditionSources::SpisConditionSources(TSpisDModule& module)
    : persons_(module.ApTableSpis.table(), QStringLiteral("SURNAME"),
               {QStringLiteral("SURNAME"), QStringLiteral("NAME"), QStringLiteral("PATRON"),
                QStringLiteral("TAB_N")}),
      shops_(module.ApTShop.table(), QStringLiteral("KOD"), {QStringLiteral("NAME")}) {
    SetConditionSources({&persons_, &shops_});
}

SpisConditionSources::~SpisConditionSources() {
    // The registration holds pointers to the members, so it is emptied here, before they are
    // destroyed.
    SetConditionSources({});
}

void SpisConditionSources::reload() {
    persons_.reload();
    shops_.reload();
}

}  // namespace melta
